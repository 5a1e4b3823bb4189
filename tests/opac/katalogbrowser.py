"""What the catalogue's browser tests share: Debian's chromium driven headless through
chromedriver, and a search typed into #ara the way a student types it."""
import shutil
import sys
import time

CHROMIUM = shutil.which("chromium")
DRIVER = shutil.which("chromedriver")


def skip_without_browser():
    """Ends the test as skipped (77) where chromium or chromedriver is not installed."""
    if not CHROMIUM or not DRIVER:
        print("chromium or chromedriver is not installed: skipped")
        sys.exit(77)


def open_browser(width, height):
    from selenium import webdriver
    from selenium.webdriver.chrome.service import Service

    options = webdriver.ChromeOptions()
    options.binary_location = CHROMIUM
    for arg in ("--headless=new", "--no-sandbox", "--disable-gpu", "--disable-dev-shm-usage",
                "--lang=tr-TR", f"--window-size={width},{height}"):
        options.add_argument(arg)
    driver = webdriver.Chrome(service=Service(DRIVER), options=options)
    driver.set_window_size(width, height)
    return driver


def search(driver, wait, text):
    """Types text into #ara and returns the cards #sonuclar shows for it."""
    from selenium.webdriver.common.by import By

    box = driver.find_element(By.ID, "ara")
    box.clear()
    box.send_keys(text)
    wait.until(lambda d: d.find_element(By.ID, "bilgi").text.endswith(("bulundu.", "Bulunamadı.")))
    time.sleep(0.4)  # a later keystroke's answer replaces an earlier one
    return driver.find_elements(By.CSS_SELECTOR, "#sonuclar .kitap")
