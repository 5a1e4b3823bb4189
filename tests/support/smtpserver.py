#!/usr/bin/python3
"""A mail server for the tests: takes messages on a free local port and reports each one.

Prints "PORT <n>" once it listens, then one line "MAIL <json>" a message, with the
authentication the client used, the envelope and the decoded header and body. A recipient
whose address starts with "refuse" is refused with 550; AUTH LOGIN succeeds only with the
password "dogru". With --starttls the server offers STARTTLS with a fresh self-signed
certificate (made with the openssl command) and takes no mail before it. Runs until its
standard input closes.
"""
import json
import os
import socket
import ssl
import subprocess
import tempfile
import sys
import warnings
from email import policy
from email.parser import BytesParser

from aiosmtpd.controller import Controller
from aiosmtpd.smtp import AuthResult


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def authenticate(server, session, envelope, mechanism, auth_data):
    login = auth_data.login.decode("utf-8", "replace")
    password = auth_data.password.decode("utf-8", "replace")
    if password != "dogru":
        return AuthResult(success=False, handled=False)
    return AuthResult(success=True, auth_data=[mechanism, login, password])


class Handler:
    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        if address.startswith("refuse"):
            return "550 5.1.1 No such user here"
        envelope.rcpt_tos.append(address)
        return "250 OK"

    async def handle_DATA(self, server, session, envelope):
        message = BytesParser(policy=policy.default).parsebytes(envelope.content)
        auth = session.auth_data if session.authenticated else None
        report = {
            "auth": auth,
            "mail_from": envelope.mail_from,
            "rcpt_tos": envelope.rcpt_tos,
            "from": str(message["From"]),
            "to": str(message["To"]),
            "subject": str(message["Subject"]),
            "bcc": str(message["Bcc"]) if message["Bcc"] is not None else None,
            "content_type": message.get_content_type(),
            "charset": message.get_content_charset(),
            "body": message.get_content(),
        }
        print("MAIL " + json.dumps(report, ensure_ascii=True), flush=True)
        return "250 2.0.0 Ileti kuyrukta"


def self_signed_context(folder):
    key = os.path.join(folder, "key.pem")
    cert = os.path.join(folder, "cert.pem")
    subprocess.run(["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "1",
                    "-subj", "/CN=localhost", "-keyout", key, "-out", cert],
                   check=True, capture_output=True)
    context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
    context.load_cert_chain(cert, key)
    return context


def main():
    # aiosmtpd warns about its own use of an old session field.
    warnings.simplefilter("ignore", DeprecationWarning)
    tls = {}
    if "--starttls" in sys.argv:
        folder = tempfile.mkdtemp()
        tls = {"tls_context": self_signed_context(folder), "require_starttls": True}
    controller = Controller(Handler(), hostname="127.0.0.1", port=free_port(),
                            authenticator=authenticate, auth_require_tls=False, **tls)
    controller.start()
    print("PORT %d" % controller.port, flush=True)
    try:
        sys.stdin.read()
    finally:
        controller.stop()


if __name__ == "__main__":
    main()
