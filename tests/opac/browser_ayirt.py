#!/usr/bin/python3
"""A student at the catalogue's page in a real browser (Debian's chromium, headless), for a test
that goes on in the desktop program. Prints what the page showed as one JSON object.

Usage:
  browser_ayirt.py ayirt URL SEARCH BOOK_NO MEMBER_NO MEMBER_NAME
      types SEARCH into #ara, presses "Ayırt" on the card of BOOK_NO in #sonuclar, gives the
      member's number and name and sends; prints {"kartlar": [...], "sonuc": "..."}, the
      cards' texts before the request and the form's answer.
  browser_ayirt.py goster URL SEARCH
      types SEARCH into #ara; prints {"kartlar": [...]}.
Exit 77 (skipped) when chromium or chromedriver is not installed, 1 when the page does not
behave as a page of the catalogue (the reason on standard error)."""
import json
import sys

from katalogbrowser import open_browser, search, skip_without_browser

skip_without_browser()

from selenium.common.exceptions import TimeoutException  # noqa: E402
from selenium.webdriver.common.by import By  # noqa: E402
from selenium.webdriver.support.ui import WebDriverWait  # noqa: E402


def card_texts(cards):
    return [{"demirbasNo": c.get_attribute("data-demirbas-no"), "metin": c.text} for c in cards]


def place_request(driver, wait, cards, book_no, member_no, member_name):
    card = next((c for c in cards if c.get_attribute("data-demirbas-no") == book_no), None)
    if card is None:
        raise LookupError(f"no card of {book_no} in #sonuclar")
    card.find_element(By.CSS_SELECTOR, "button.ayirt").click()
    wait.until(lambda d: d.find_element(By.ID, "ayirtPencere").is_displayed())
    driver.find_element(By.ID, "uyeNo").send_keys(member_no)
    driver.find_element(By.ID, "uyeAdi").send_keys(member_name)
    driver.find_element(By.ID, "ayirtGonder").click()
    answer = driver.find_element(By.ID, "ayirtSonuc")
    wait.until(lambda d: answer.text not in ("", "Gönderiliyor…"))
    return answer.text


def main(argv):
    command, url, text = argv[1], argv[2], argv[3]
    driver = open_browser(1024, 768)
    try:
        driver.get(url)
        wait = WebDriverWait(driver, 15)
        cards = search(driver, wait, text)
        shown = {"kartlar": card_texts(cards)}
        if command == "ayirt":
            shown["sonuc"] = place_request(driver, wait, cards, *argv[4:7])
        # Errors of the page's own script (a refused policy among them) are a fault here.
        shown["konsol"] = [e["message"] for e in driver.get_log("browser")
                           if e.get("level") == "SEVERE"]
    finally:
        driver.quit()
    print(json.dumps(shown, ensure_ascii=False))


if __name__ == "__main__":
    if len(sys.argv) not in (4, 7) or sys.argv[1] not in ("ayirt", "goster"):
        print(__doc__, file=sys.stderr)
        sys.exit(2)
    try:
        main(sys.argv)
    except (LookupError, TimeoutException) as e:
        print(f"browser_ayirt: {type(e).__name__}: {e}", file=sys.stderr)
        sys.exit(1)
