"""A loopback SMTP server for the tests: writes each mail it receives, parsed,
as JSON into a folder; the port it listens on goes into a file.

usage: smtp_server.py PORTFILE OUTDIR [USER:PASSWORD]
"""
import base64
import email
import email.policy
import json
import logging
import os
import socket
import sys
import time
import warnings

from aiosmtpd.controller import Controller
from aiosmtpd.smtp import AuthResult


class Handler:
    def __init__(self, outdir):
        self.outdir = outdir
        self.count = 0

    async def handle_DATA(self, server, session, envelope):
        raw = envelope.original_content or envelope.content
        msg = email.message_from_bytes(raw, policy=email.policy.default)
        body = msg.get_body(preferencelist=("plain",))
        out = {
            "mail_from": envelope.mail_from,
            "rcpt_tos": envelope.rcpt_tos,
            "login": session.auth_data.decode() if session.authenticated else None,
            "from": str(msg["From"]),
            "to": str(msg["To"]),
            "headers": raw.replace(b"\r\n", b"\n").split(b"\n\n", 1)[0].decode("utf-8", "replace"),
            "subject": str(msg["Subject"]),
            "body": body.get_content() if body is not None else None,
            "attachments": [
                {"name": part.get_filename(), "data": base64.b64encode(part.get_payload(decode=True)).decode()}
                for part in msg.iter_attachments()
            ],
        }
        self.count += 1
        tmp = os.path.join(self.outdir, "mail%d.tmp" % self.count)
        with open(tmp, "w", encoding="utf-8") as f:
            json.dump(out, f, ensure_ascii=False)
        os.rename(tmp, os.path.join(self.outdir, "mail%d.json" % self.count))
        return "250 OK"


def main():
    warnings.simplefilter("ignore")
    logging.disable(logging.CRITICAL)
    portfile, outdir = sys.argv[1], sys.argv[2]
    creds = sys.argv[3].split(":", 1) if len(sys.argv) > 3 else None

    def authenticator(server, session, envelope, mechanism, auth_data):
        ok = creds is not None and auth_data.login.decode() == creds[0] and auth_data.password.decode() == creds[1]
        return AuthResult(success=ok, handled=False, auth_data=auth_data.login if ok else None)

    s = socket.socket()
    s.bind(("127.0.0.1", 0))
    port = s.getsockname()[1]
    s.close()
    kwargs = {}
    if creds:
        kwargs = {"authenticator": authenticator, "auth_require_tls": False, "auth_required": True}
    controller = Controller(Handler(outdir), hostname="127.0.0.1", port=port, **kwargs)
    controller.start()
    with open(portfile + ".tmp", "w") as f:
        f.write(str(port))
    os.rename(portfile + ".tmp", portfile)
    try:
        while True:
            time.sleep(1)
    finally:
        controller.stop()


if __name__ == "__main__":
    main()
