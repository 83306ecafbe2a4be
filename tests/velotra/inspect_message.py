"""Parses a stored message with Python's email package and prints what a reader sees as JSON.

Usage: inspect_message.py FILE.eml
Byte values (payloads) are given in base64 so that the comparison is exact.
"""
import base64
import json
import sys
from email import message_from_bytes, policy


def b64(data):
    return base64.b64encode(data).decode("ascii")


def part_info(part):
    info = {
        "content_type": part.get_content_type(),
        "params": {k: v for k, v in part.get_params(header="content-type")[1:]} if part.get_params() else {},
        "transfer_encoding": part.get("Content-Transfer-Encoding"),
        "disposition": part.get_content_disposition(),
        "filename": part.get_filename(),
        "payload": b64(part.get_payload(decode=True) or b""),
    }
    return info


def main():
    raw = open(sys.argv[1], "rb").read()
    msg = message_from_bytes(raw, policy=policy.default)
    sender = msg["From"]
    result = {
        "header_names": list(msg.keys()),
        "raw_headers": {k: v for k, v in msg.raw_items()},
        "defects": [str(d) for d in msg.defects],
        "from_display_name": sender.addresses[0].display_name if sender and sender.addresses else None,
        "from_address": sender.addresses[0].addr_spec if sender and sender.addresses else None,
        "from_defects": [str(d) for d in sender.defects] if sender else [],
        "subject": str(msg["Subject"]) if msg["Subject"] is not None else None,
        "to": msg["To"].addresses[0].addr_spec if msg["To"] else None,
        "date_offset_minutes": int(msg["Date"].datetime.utcoffset().total_seconds() // 60) if msg["Date"] else None,
        "multipart": msg.is_multipart(),
        "boundary": msg.get_boundary(),
        "preamble": msg.preamble,
        # A message without a Content-Type field has no part of its own.
        "parts": [part_info(p) for p in
                  (msg.iter_parts() if msg.is_multipart() else [msg] if "Content-Type" in msg else [])],
        "longest_line": max((len(line) for line in raw.split(b"\r\n")), default=0),
        "bare_line_feeds": raw.replace(b"\r\n", b"").count(b"\n"),
    }
    print(json.dumps(result))


if __name__ == "__main__":
    main()
