"""A real SMTP server (aiosmtpd) on one loopback address for Velotra's tests.

Usage: smtp_sink.py HOST PORT OUTDIR [--starttls | --tls] [--cert-name NAME] [--login USER PASSWORD]
                   [--login-mechanism-only]
Each accepted message is stored as OUTDIR/<n>.eml (the data exactly as received, dots
undone) with OUTDIR/<n>.json holding the envelope. Prints "ready" once listening and runs
until its standard input closes.

--starttls requires STARTTLS before anything is sent, --tls speaks TLS from the start; both
make a certificate authority of their own (OUTDIR/ca.pem, for SSL_CERT_FILE) and a server
certificate it issued for "localhost" and 127.0.0.1 (for NAME alone with --cert-name). --login requires that login (PLAIN or
LOGIN; only LOGIN with --login-mechanism-only) before mail is taken.
"""
import datetime
import ipaddress
import json
import os
import ssl
import sys

from aiosmtpd.controller import Controller
from cryptography import x509
from aiosmtpd.smtp import AuthResult, LoginPassword


def make_certificates(outdir, names):
    from cryptography.hazmat.primitives import hashes, serialization
    from cryptography.hazmat.primitives.asymmetric import ec
    from cryptography.x509.oid import NameOID

    now = datetime.datetime.now(datetime.timezone.utc)
    ca_key = ec.generate_private_key(ec.SECP256R1())
    ca_name = x509.Name([x509.NameAttribute(NameOID.COMMON_NAME, "Corvana test authority")])
    ca = (x509.CertificateBuilder().subject_name(ca_name).issuer_name(ca_name)
          .public_key(ca_key.public_key()).serial_number(x509.random_serial_number())
          .not_valid_before(now - datetime.timedelta(minutes=5))
          .not_valid_after(now + datetime.timedelta(days=1))
          .add_extension(x509.BasicConstraints(ca=True, path_length=None), critical=True)
          .add_extension(x509.KeyUsage(digital_signature=True, key_cert_sign=True, crl_sign=True,
                                       content_commitment=False, key_encipherment=False,
                                       data_encipherment=False, key_agreement=False,
                                       encipher_only=False, decipher_only=False), critical=True)
          .sign(ca_key, hashes.SHA256()))
    key = ec.generate_private_key(ec.SECP256R1())
    cert = (x509.CertificateBuilder()
            .subject_name(x509.Name([x509.NameAttribute(NameOID.COMMON_NAME, "Corvana test relay")]))
            .issuer_name(ca_name).public_key(key.public_key())
            .serial_number(x509.random_serial_number())
            .not_valid_before(now - datetime.timedelta(minutes=5))
            .not_valid_after(now + datetime.timedelta(days=1))
            .add_extension(x509.SubjectAlternativeName(names), critical=False)
            .sign(ca_key, hashes.SHA256()))
    paths = {name: os.path.join(outdir, name) for name in ("ca.pem", "server.pem", "server.key")}
    with open(paths["ca.pem"], "wb") as f:
        f.write(ca.public_bytes(serialization.Encoding.PEM))
    with open(paths["server.pem"], "wb") as f:
        f.write(cert.public_bytes(serialization.Encoding.PEM))
    with open(paths["server.key"], "wb") as f:
        f.write(key.private_bytes(serialization.Encoding.PEM, serialization.PrivateFormat.PKCS8,
                                  serialization.NoEncryption()))
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(paths["server.pem"], paths["server.key"])
    return context


class Login:
    def __init__(self, user, password):
        self.user = user.encode()
        self.password = password.encode()

    def __call__(self, server, session, envelope, mechanism, auth_data):
        ok = (isinstance(auth_data, LoginPassword) and auth_data.login == self.user
              and auth_data.password == self.password)
        return AuthResult(success=ok, handled=False)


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
                       "rcpt_tos": envelope.rcpt_tos,
                       "encrypted": session.ssl is not None
                       or server.transport.get_extra_info("ssl_object") is not None,
                       "authenticated": bool(session.authenticated)}, f)
        return "250 OK stored"


def main():
    host, port, outdir = sys.argv[1], int(sys.argv[2]), sys.argv[3]
    options = sys.argv[4:]
    settings = {}
    names = [x509.DNSName("localhost"), x509.IPAddress(ipaddress.ip_address("127.0.0.1"))]
    if "--cert-name" in options:
        names = [x509.DNSName(options[options.index("--cert-name") + 1])]
    if "--starttls" in options:
        settings.update(tls_context=make_certificates(outdir, names), require_starttls=True)
    if "--tls" in options:
        settings.update(ssl_context=make_certificates(outdir, names))
    if "--login" in options:
        at = options.index("--login")
        # With TLS from the start the server cannot tell that the connection is encrypted.
        settings.update(authenticator=Login(options[at + 1], options[at + 2]), auth_required=True,
                        auth_require_tls="--tls" not in options)
    if "--login-mechanism-only" in options:
        settings.update(auth_exclude_mechanism=["PLAIN"])
    controller = Controller(Store(outdir), hostname=host, port=port, data_size_limit=64 * 1024 * 1024,
                            **settings)
    controller.start()
    print("ready", flush=True)
    try:
        sys.stdin.read()
    finally:
        controller.stop()


if __name__ == "__main__":
    main()
