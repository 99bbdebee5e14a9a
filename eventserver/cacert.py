"""The --cacert option that the load tests (load-test.py, download-test.py) share: an https
server with a certificate of its own, such as a rehearsal's self-signed one, is checked against
the certificate in that file instead of the system's."""
import argparse
import ssl


def add_option(parser):
    """Adds --cacert FILE; its value is the TLS context to open https addresses with (None: the
    system's certificates)."""
    parser.add_argument("--cacert", type=trusting, metavar="FILE",
                        help="the certificate an https server's must be signed by (a rehearsal's own)")


def trusting(path):
    try:
        return ssl.create_default_context(cafile=path)
    except (OSError, ssl.SSLError) as e:
        raise argparse.ArgumentTypeError(f"{path}: {e}") from e
