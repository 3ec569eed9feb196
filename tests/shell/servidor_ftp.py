#!/usr/bin/python3
# Loopback FTP server for the update check's tests. Prints its port, then serves a folder to one user.
# --lento sends files at 1 KB/s; --mudo accepts connections and never answers.
import argparse
import logging
import socket

ap = argparse.ArgumentParser()
ap.add_argument("--pasta")
ap.add_argument("--usuario", default="vendrix")
ap.add_argument("--senha", default="segredo")
ap.add_argument("--lento", action="store_true")
ap.add_argument("--mudo", action="store_true")
a = ap.parse_args()

if a.mudo:
    s = socket.socket()
    s.bind(("127.0.0.1", 0))
    s.listen(8)
    print(s.getsockname()[1], flush=True)
    abertas = []
    while True:
        c, _ = s.accept()
        abertas.append(c)

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler, ThrottledDTPHandler
from pyftpdlib.log import config_logging
from pyftpdlib.servers import FTPServer

config_logging(level=logging.ERROR)
autorizador = DummyAuthorizer()
autorizador.add_user(a.usuario, a.senha, a.pasta, perm="elr")
FTPHandler.authorizer = autorizador
if a.lento:
    ThrottledDTPHandler.write_limit = 1024
    FTPHandler.dtp_handler = ThrottledDTPHandler
servidor = FTPServer(("127.0.0.1", 0), FTPHandler)
print(servidor.socket.getsockname()[1], flush=True)
servidor.serve_forever()
