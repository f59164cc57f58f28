"""SMTP sink for the mail tests: listens on 127.0.0.1 at a free port and files every message.

Usage: smtp_sink.py FOLDER. Writes FOLDER/port when ready. For message N it writes msg-N.eml
(the raw bytes), and, decoded by Python's own mail parser as an independent reader:
msg-N.rcpt (envelope recipients, one a line), msg-N.subject, msg-N.body (text part bytes),
msg-N.filename and msg-N.attachment (when there is one). Ends on SIGTERM or after 120 s.
"""
import asyncio
import email
import email.policy
import os
import signal
import socket
import sys

from aiosmtpd.smtp import SMTP

folder = sys.argv[1]
count = 0


def write(name, data):
    mode = "wb" if isinstance(data, bytes) else "w"
    kwargs = {} if isinstance(data, bytes) else {"encoding": "utf-8", "newline": ""}
    with open(os.path.join(folder, name + ".tmp"), mode, **kwargs) as f:
        f.write(data)
    os.replace(os.path.join(folder, name + ".tmp"), os.path.join(folder, name))


class Handler:
    async def handle_DATA(self, server, session, envelope):
        global count
        count += 1
        base = "msg-%d" % count
        raw = envelope.original_content or envelope.content
        msg = email.message_from_bytes(raw, policy=email.policy.default)
        write(base + ".eml", raw)
        write(base + ".subject", str(msg["subject"] or ""))
        parts = list(msg.walk()) if msg.is_multipart() else [msg]
        texts = [p for p in parts if p.get_content_type() == "text/plain"]
        if texts:
            write(base + ".body", texts[0].get_payload(decode=True))
        for p in parts:
            if p.get_content_disposition() == "attachment":
                write(base + ".filename", p.get_filename() or "")
                write(base + ".attachment", p.get_payload(decode=True))
        # Written last: its presence says the message is complete.
        write(base + ".rcpt", "".join(r + "\n" for r in envelope.rcpt_tos))
        return "250 OK"


async def main():
    sock = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    sock.bind(("127.0.0.1", 0))
    loop = asyncio.get_running_loop()
    server = await loop.create_server(lambda: SMTP(Handler(), enable_SMTPUTF8=True), sock=sock)
    write("port", str(sock.getsockname()[1]))
    stop = asyncio.Event()
    loop.add_signal_handler(signal.SIGTERM, stop.set)
    try:
        await asyncio.wait_for(stop.wait(), 120)
    except asyncio.TimeoutError:
        pass
    server.close()


asyncio.run(main())
