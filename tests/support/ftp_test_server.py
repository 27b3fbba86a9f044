"""A real FTP server on 127.0.0.1 for tests, with one user whose home is a given folder.

It listens on a free port and writes the port number to --port-file once it accepts
connections. With --tls-cert it offers explicit TLS.
With --control FOLDER a test changes how the server behaves while it runs: a file "listing"
there is sent as the reply to every MLSD and LIST (a hostile listing), and a file
"drop-upload" names part of a file name: an upload of such a file writes a few bytes and the
server then hangs up, as a connection that drops in the middle of a transfer. A file "renames"
holding "refused" makes the server refuse every rename (RNFR), one holding "free-names-only"
makes it refuse a rename onto a name that is taken. A file "refuse-listings" holding a number n
makes the server refuse the first listing (MLSD or LIST) of each of the next n sessions, as a
server that insists on TLS session reuse refuses some data connections.
SIGUSR1 drops every client connection (a server that hangs up); the server ends
on SIGTERM or when the process that started it is gone.
"""

import argparse
import logging
import os
import signal
import sys

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler, ThrottledDTPHandler
from pyftpdlib.servers import FTPServer


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", required=True)
    parser.add_argument("--user", required=True)
    parser.add_argument("--password", required=True)
    parser.add_argument("--port-file", required=True)
    parser.add_argument("--tls-cert", help="a certificate file: offer explicit TLS (AUTH TLS)")
    parser.add_argument("--tls-key", help="the private key of --tls-cert")
    parser.add_argument("--control", help="a folder of files that change the behaviour")
    parser.add_argument("--read-limit", type=int, default=0,
                        help="upload bytes per second the server accepts (0: no limit)")
    args = parser.parse_args()
    logging.basicConfig(level=logging.ERROR)

    authorizer = DummyAuthorizer()
    authorizer.add_user(args.user, args.password, args.root, perm="elradfmwMT")

    base = FTPHandler
    if args.tls_cert:
        from pyftpdlib.handlers import TLS_FTPHandler
        base = TLS_FTPHandler

    def control(name):
        if not args.control:
            return None
        try:
            with open(os.path.join(args.control, name), "rb") as f:
                return f.read()
        except OSError:
            return None

    def refuse_listing(handler):
        if getattr(handler, "_listed", False):
            return False
        handler._listed = True
        count = int((control("refuse-listings") or b"0").strip() or b"0")
        if count <= 0:
            return False
        with open(os.path.join(args.control, "refuse-listings"), "w") as out:
            out.write(str(count - 1))
        handler.respond("522 SSL connection failed: session reuse required")
        return True

    class Handler(base):
        def ftp_MLSD(self, path):
            if refuse_listing(self):
                return None
            listing = control("listing")
            if listing is None:
                return super().ftp_MLSD(path)
            self.push_dtp_data(listing, cmd="MLSD")
            return path

        def ftp_LIST(self, path):
            if refuse_listing(self):
                return None
            listing = control("listing")
            if listing is None:
                return super().ftp_LIST(path)
            self.push_dtp_data(listing, cmd="LIST")
            return path

        def ftp_RNFR(self, path):
            if (control("renames") or b"").strip() == b"refused":
                self.respond("550 Renaming is not allowed here.")
                return None
            return super().ftp_RNFR(path)

        def ftp_RNTO(self, path):
            taken = os.path.exists(path)
            if (control("renames") or b"").strip() == b"free-names-only" and taken:
                self._rnfr = None
                self.respond("553 Cannot rename onto an existing file.")
                return None
            return super().ftp_RNTO(path)

        def ftp_STOR(self, file, mode="w"):
            drop = control("drop-upload")
            if drop and drop.strip().decode() in os.path.basename(file):
                with open(file, "wb") as out:
                    out.write(b"partial")
                self.close()
                return None
            return super().ftp_STOR(file, mode)

    if args.tls_cert:
        Handler.certfile = args.tls_cert
        Handler.keyfile = args.tls_key
        # A client resumes the control connection's TLS session on each data connection (many
        # servers insist on it); OpenSSL resumes sessions only under a session id context.
        Handler.get_ssl_context().set_session_id(b"quorvel-test")

        from pyftpdlib.handlers import TLS_DTPHandler

        class DataHandler(TLS_DTPHandler):
            # libcurl starts a data connection's TLS handshake before it sends the transfer
            # command; pyftpdlib would take that early traffic for a hang-up.
            def readable(self):
                return self._ssl_accepting or super().readable()

        Handler.dtp_handler = DataHandler

    Handler.authorizer = authorizer
    Handler.auth_failed_timeout = 0.1  # no 3-second pause after a wrong password
    if args.read_limit > 0:
        class Throttled(ThrottledDTPHandler):
            read_limit = args.read_limit
        Handler.dtp_handler = Throttled

    server = FTPServer(("127.0.0.1", 0), Handler)
    parent = os.getppid()
    drop = {"asked": False}

    def ask_drop(*_):
        drop["asked"] = True

    def tick():
        if os.getppid() != parent:
            server.close_all()
            sys.exit(0)
        if drop["asked"]:
            drop["asked"] = False
            for channel in list(server.ioloop.socket_map.values()):
                if isinstance(channel, FTPHandler):
                    channel.close()

    signal.signal(signal.SIGUSR1, ask_drop)
    server.ioloop.call_every(0.05, tick)
    temporary = args.port_file + ".part"
    with open(temporary, "w") as out:
        out.write(str(server.address[1]))
    os.rename(temporary, args.port_file)
    server.serve_forever(timeout=0.05, handle_exit=True)


if __name__ == "__main__":
    main()
