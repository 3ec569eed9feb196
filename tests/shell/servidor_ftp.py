#!/usr/bin/python3
# Loopback FTP server for the update check's tests. Prints its port, then serves a folder to one user.
# --retido waits for a line on its standard input before it listens and prints its port.
# --retem sends the first block of a file and holds the rest until the client lets the transfer go;
# then it prints "incompleto".
# --mudo accepts connections and never answers; it prints "fechada" each time a client lets one go.
import argparse
import logging
import selectors
import socket
import sys

ap = argparse.ArgumentParser()
ap.add_argument("--pasta")
ap.add_argument("--usuario", default="vendrix")
ap.add_argument("--senha", default="segredo")
ap.add_argument("--retido", action="store_true")
ap.add_argument("--retem", action="store_true")
ap.add_argument("--mudo", action="store_true")
a = ap.parse_args()

if a.retido:
    sys.stdin.readline()

if a.mudo:
    s = socket.socket()
    s.bind(("127.0.0.1", 0))
    s.listen(8)
    print(s.getsockname()[1], flush=True)
    vigia = selectors.DefaultSelector()
    vigia.register(s, selectors.EVENT_READ)
    while True:
        for chave, _ in vigia.select():
            if chave.fileobj is s:
                c, _ = s.accept()
                vigia.register(c, selectors.EVENT_READ)
            elif not chave.fileobj.recv(1024):
                vigia.unregister(chave.fileobj)
                chave.fileobj.close()
                print("fechada", flush=True)

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import DTPHandler, FTPHandler
from pyftpdlib.log import config_logging
from pyftpdlib.servers import FTPServer


class RetemDTPHandler(DTPHandler):
    """Sends the first block of a file, then only watches for the client's end of the transfer."""

    ac_out_buffer_size = 1024

    def send(self, data):
        enviados = super().send(data)
        self.modify_ioloop_events(self.ioloop.READ)
        return enviados


class Atendente(FTPHandler):
    def on_incomplete_file_sent(self, file):
        print("incompleto", flush=True)


config_logging(level=logging.ERROR)
autorizador = DummyAuthorizer()
autorizador.add_user(a.usuario, a.senha, a.pasta, perm="elr")
Atendente.authorizer = autorizador
if a.retem:
    Atendente.dtp_handler = RetemDTPHandler
    Atendente.use_sendfile = False
servidor = FTPServer(("127.0.0.1", 0), Atendente)
print(servidor.socket.getsockname()[1], flush=True)
servidor.serve_forever()
