"""A real SMTP server (aiosmtpd) on one loopback address for Velotra's tests.

Usage: smtp_sink.py HOST PORT OUTDIR
Each accepted message is stored as OUTDIR/<n>.eml (the data exactly as received, dots
undone) with OUTDIR/<n>.json holding the envelope. Prints "ready" once listening and runs
until its standard input closes.
"""
import json
import os
import sys

from aiosmtpd.controller import Controller


class Store:
    def __init__(self, outdir):
        self.outdir = outdir
        self.count = 0

    async def handle_DATA(self, server, session, envelope):
        self.count += 1
        base = os.path.join(self.outdir, str(self.count))
        with open(base + ".eml", "wb") as f:
            f.write(envelope.original_content)
        with open(base + ".json", "w") as f:
            json.dump({"helo": session.host_name, "mail_from": envelope.mail_from,
                       "rcpt_tos": envelope.rcpt_tos}, f)
        return "250 OK stored"


def main():
    host, port, outdir = sys.argv[1], int(sys.argv[2]), sys.argv[3]
    controller = Controller(Store(outdir), hostname=host, port=port, data_size_limit=64 * 1024 * 1024)
    controller.start()
    print("ready", flush=True)
    try:
        sys.stdin.read()
    finally:
        controller.stop()


if __name__ == "__main__":
    main()
