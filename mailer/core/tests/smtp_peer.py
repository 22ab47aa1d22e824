"""SMTP peers for the mailer tests, listening on 127.0.0.1 on a free port, which they write into
FOLDER/port once they accept connections. Each ends by itself after a while.

smtp_peer.py real FOLDER
    A real server (aiosmtpd). Message N is kept as FOLDER/N.eml, its envelope as FOLDER/N.envelope
    (the sender, then one recipient a line). Recipients whose address starts with "refused" are
    refused with 550.

smtp_peer.py scripted FOLDER SCRIPT
    Serves one connection from a script, one step a line:
      send TEXT     sends TEXT, in which \\r and \\n stand for CR and LF
      line          reads one line
      data          reads the message up to the line "." into FOLDER/data
      sleep SECONDS
      close         closes the connection
    Every line received is appended to FOLDER/transcript.
"""
import asyncio
import os
import socket
import sys
import time

LIFETIME = 120


def announce(folder, port):
    with open(os.path.join(folder, "port.tmp"), "w") as f:
        f.write(str(port))
    os.rename(os.path.join(folder, "port.tmp"), os.path.join(folder, "port"))


class Keeper:
    def __init__(self, folder):
        self.folder = folder
        self.count = 0

    async def handle_RCPT(self, server, session, envelope, address, options):
        if address.startswith("refused"):
            return "550 5.1.1 <%s>: Recipient address rejected" % address
        envelope.rcpt_tos.append(address)
        return "250 OK"

    async def handle_DATA(self, server, session, envelope):
        self.count += 1
        base = os.path.join(self.folder, str(self.count))
        with open(base + ".eml", "wb") as f:
            f.write(envelope.original_content)
        with open(base + ".envelope", "w") as f:
            f.write("\n".join([envelope.mail_from] + envelope.rcpt_tos) + "\n")
        return "250 2.0.0 Message accepted"


async def real(folder):
    from aiosmtpd.smtp import SMTP

    keeper = Keeper(folder)
    loop = asyncio.get_running_loop()
    server = await loop.create_server(
        lambda: SMTP(keeper, hostname="peer.test", data_size_limit=None), "127.0.0.1", 0)
    announce(folder, server.sockets[0].getsockname()[1])
    await asyncio.sleep(LIFETIME)
    server.close()


def scripted(folder, script):
    with open(script) as f:
        steps = [line.rstrip("\n") for line in f if line.strip()]
    listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    listener.bind(("127.0.0.1", 0))
    listener.listen(1)
    listener.settimeout(LIFETIME)
    announce(folder, listener.getsockname()[1])
    connection, _ = listener.accept()
    connection.settimeout(LIFETIME)
    reader = connection.makefile("rb")
    transcript = open(os.path.join(folder, "transcript"), "ab", buffering=0)

    def read_line():
        line = reader.readline()
        transcript.write(line)
        return line

    for step in steps:
        verb, _, argument = step.partition(" ")
        if verb == "send":
            connection.sendall(argument.replace("\\r", "\r").replace("\\n", "\n").encode())
        elif verb == "line":
            read_line()
        elif verb == "data":
            with open(os.path.join(folder, "data"), "wb") as data:
                while True:
                    line = reader.readline()
                    if line in (b".\r\n", b""):
                        break
                    data.write(line)
        elif verb == "sleep":
            time.sleep(float(argument))
        elif verb == "close":
            connection.close()
            return
    # What the client says after the script is kept until it hangs up.
    try:
        while read_line():
            pass
    except (OSError, socket.timeout):
        pass


if __name__ == "__main__":
    if sys.argv[1] == "real":
        asyncio.run(real(sys.argv[2]))
    else:
        scripted(sys.argv[2], sys.argv[3])
