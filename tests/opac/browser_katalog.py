#!/usr/bin/python3
"""The catalogue's page in a real browser (Debian's chromium, chromedriver, python3-selenium):
typing Turkish letters into #ara, reading #sonuclar at a phone's width, placing a request.

Usage: browser_katalog.py BELVIRA_KATALOG OUTPUT_DIR
Exit 77 (skipped) when chromium or chromedriver is not installed."""
import os
import shutil
import socket
import sqlite3
import subprocess
import sys
import tempfile

from katalogbrowser import open_browser, search, skip_without_browser

skip_without_browser()

from selenium.webdriver.common.by import By  # noqa: E402
from selenium.webdriver.support.ui import WebDriverWait  # noqa: E402

katalog, out_dir = sys.argv[1], sys.argv[2]
failures = []


def check(condition, what):
    if not condition:
        failures.append(what)
        print("FAIL:", what)


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


folder = tempfile.mkdtemp(prefix="belvira-browser-")
data = os.path.join(folder, "Data.mdb")
open(data, "wb").close()
port = free_port()
service = subprocess.Popen([katalog, "--data-dir", folder, "--listen", f"127.0.0.1:{port}"],
                           stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
driver = None
try:
    # The service makes the library's tables and its word index at start.
    line = service.stdout.readline().decode()
    check("hizmette" in line, f"service started: {line!r}")
    db = sqlite3.connect(data, timeout=5)
    books = [("0001", "Çalıkuşu", "Reşat Nuri Güntekin", None, 1922, 432),
             ("0002", "<script>alert(1)</script>", "Kötü Niyet", None, None, None),
             ("0004", "Küçük Prens ve Uzun Uzun Yazılmış Bir Başlığı Olan Bir Kitap "
                      "Adıyaşamöyküsüçokuzunbirsözcük", "Antoine de Saint-Exupéry",
              "Şükrü Işıkgöz", 2005, 96)]
    for b in books:
        db.execute("INSERT INTO Liste (DemirbasNo, KitapAdi, Yazari, Ceviren, BasimYili, Sayfa) "
                   "VALUES (?, ?, ?, ?, ?, ?)", b)
    db.execute("INSERT INTO Odunc (OgrenciNo, OgrenciAdi, DemirbasNo, KitapAdi, Yazari, ATarih, "
               "VTarih) VALUES (5, 'Gizli Öğrenci', '0003', 'Işık Ağacı', 'Gülten Dayıoğlu', "
               "'2026-12-01', '2027-01-12')")
    db.execute("INSERT INTO Uyeler (UyeNo, UyeAdi) VALUES (7, 'Ayşe Işık')")
    db.commit()

    driver = open_browser(360, 740)
    driver.get(f"http://127.0.0.1:{port}/")
    wait = WebDriverWait(driver, 10)
    check(driver.title == "Sınıf Kitaplığı Kataloğu", "page title")
    # The showcase: newest books, also the one on loan.
    wait.until(lambda d: len(d.find_elements(By.CSS_SELECTOR, "#yeniKitaplar .kitap")) == 4)

    def results(text):
        return search(driver, wait, text)

    found = results("çalı")
    check(len(found) == 1 and "Çalıkuşu" in found[0].text, "çalı finds Çalıkuşu")
    check("Rafta" in found[0].text if found else False, "on the shelf says Rafta")
    found = results("cali")
    check(len(found) == 1 and "Çalıkuşu" in found[0].text, "cali finds Çalıkuşu")
    found = results("ISIK")
    texts = [k.text for k in found]
    check(len(found) == 2, f"ISIK finds Işık Ağacı and the translator Işıkgöz: {texts}")
    check(any("Ödünçte — iade: 12.01.2027" in t for t in texts), "a loan shows its return day")
    check(not any("Gizli" in t for t in texts), "no member's name")
    found = results("script")
    check(len(found) == 1 and "<script>alert(1)</script>" in found[0].text, "HTML shows as text")
    check(driver.execute_script("return document.querySelectorAll('#sonuclar script').length") == 0,
          "no script element made from a title")
    found = results("kucuk")
    check(len(found) == 1, "kucuk finds Küçük Prens")
    width = driver.execute_script("return [document.documentElement.scrollWidth, "
                                  "document.documentElement.clientWidth]")
    check(width[0] <= width[1], f"no horizontal scrolling at 360 px: {width}")
    driver.save_screenshot(os.path.join(out_dir, "katalog-360.png"))

    # A request for the book on loan.
    found = results("ışık ağa")
    found[0].find_element(By.CSS_SELECTOR, "button.ayirt").click()
    wait.until(lambda d: d.find_element(By.ID, "ayirtPencere").is_displayed())
    driver.find_element(By.ID, "uyeNo").send_keys("7")
    driver.find_element(By.ID, "uyeAdi").send_keys("AYŞE IŞIK")
    driver.find_element(By.ID, "ayirtGonder").click()
    wait.until(lambda d: "iletildi" in d.find_element(By.ID, "ayirtSonuc").text)
    rows = db.execute("SELECT DemirbasNo, UyeNo, Durum FROM Ayirtma").fetchall()
    check(rows == [("0003", 7, "istendi")], f"the request is stored: {rows}")
    # A wrong name is refused, without saying which part was wrong.
    driver.find_element(By.ID, "uyeAdi").clear()
    driver.find_element(By.ID, "uyeAdi").send_keys("Ali Veli")
    driver.find_element(By.ID, "ayirtGonder").click()
    wait.until(lambda d: "uyuşmuyor" in d.find_element(By.ID, "ayirtSonuc").text)
    driver.find_element(By.ID, "ayirtKapat").click()

    driver.set_window_size(1024, 768)
    results("k")
    driver.save_screenshot(os.path.join(out_dir, "katalog-1024.png"))
    # The refused request above is the one error expected.
    logs = [e for e in driver.get_log("browser") if e.get("level") == "SEVERE"
            and not ("/api/ayirt" in e["message"] and "403" in e["message"])]
    check(not logs, f"no errors in the browser's console (CSP refusals among them): {logs}")
finally:
    if driver:
        driver.quit()
    service.terminate()
    service.wait(20)
    check(service.returncode == 0, f"the service ends cleanly on SIGTERM: {service.returncode}")
    shutil.rmtree(folder, ignore_errors=True)

if failures:
    print(f"{len(failures)} failure(s)")
    sys.exit(1)
print("all browser checks passed")
