#!/usr/bin/python3
"""A pyftpdlib server on 127.0.0.1 for the tests and benchmarks.

Usage: ftp_server.py ROOT PORT_FILE [--user NAME PASSWORD] [--masquerade ADDRESS]

Serves ROOT with full rights to the named user and to anonymous log-ins, writes the port it
listens on into PORT_FILE, and stops when the process that started it ends.
"""
import argparse
import os
import sys
import threading
import time
import warnings

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("root")
    parser.add_argument("port_file")
    parser.add_argument("--user", nargs=2, action="append", default=[])
    parser.add_argument("--masquerade")
    args = parser.parse_args()

    warnings.filterwarnings("ignore")  # anonymous users get write rights on purpose
    authorizer = DummyAuthorizer()
    for name, password in args.user:
        authorizer.add_user(name, password, args.root, perm="elradfmwMT")
    authorizer.add_anonymous(args.root, perm="elradfmwMT")

    class Handler(FTPHandler):
        pass

    Handler.authorizer = authorizer
    Handler.banner = "test server ready"
    if args.masquerade:
        Handler.masquerade_address = args.masquerade
    server = FTPServer(("127.0.0.1", 0), Handler)
    server.max_cons = 64
    port = server.socket.getsockname()[1]
    temporary = args.port_file + ".part"
    with open(temporary, "w") as out:
        out.write(str(port))
    os.rename(temporary, args.port_file)

    parent = os.getppid()

    def watch_parent():
        while os.getppid() == parent:
            time.sleep(0.2)
        os._exit(0)

    threading.Thread(target=watch_parent, daemon=True).start()
    import logging
    logging.basicConfig(level=logging.ERROR)
    server.serve_forever(timeout=0.2)


if __name__ == "__main__":
    sys.exit(main())
