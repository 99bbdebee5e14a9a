#!/usr/bin/env python3
"""What 300 phones do in the first minute of an event, against servers on this machine.

Each phone, arriving at an even pace over the minute, asks what the game asks at start: the
destinations, the allowed devices and the event codes (those two signed with the game's
account), every page of each list as the game reads them (X-WP-TotalPages), registers its
player (one POST) at one of the destinations open today (the phones spread over them) and,
for one phone in three, marks a code of that destination used (one PUT). Reports per server
the requests lost (no 2xx answer within the 20 s a phone waits for one, or a registration
answered but missing from the database afterwards: must be 0) and the 50th and 99th percentile
times. The codes and players it makes are deleted at the end.

Every phone of the test comes from 127.0.0.1, one address, as phones on a shopping centre's
Wi-Fi do: the server's rate limits per address (registrations, code marks) are raised for the
run through the operator's account and set back afterwards.
Run by hand, never in CI:

    eventserver/rehearsal.sh start
    eventserver/load-test.py https://127.0.0.1:8120 --cacert build/rehearsal/ssl/self-signed.pem
    eventserver/rehearsal.sh stop

Only servers on 127.0.0.1 are accepted. The accounts come from the env file of the rehearsal
(build/rehearsal/env, or --env FILE); an https server with a certificate of its own (a
rehearsal's self-signed one) is checked against --cacert FILE. The local server of start.sh
is tried with --env build/eventserver/env http://127.0.0.1:8089.
"""
import argparse
import base64
import datetime
import json
import os
import statistics
import sys
import threading
import time
import urllib.error
import urllib.parse
import urllib.request
import zoneinfo

import cacert

REPO = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
# The game gives up on a request after this many seconds from sending it, queue included
# (engine/net/WebLimits.h): an answer that comes later is lost for the phone.
PHONE_DEADLINE = 20


def read_env(path):
    values = {}
    with open(path, encoding="utf-8") as f:
        for line in f:
            key, _, value = line.strip().partition("=")
            values[key] = value.strip('"')
    return values


def basic(user, password):
    return "Basic " + base64.b64encode(f"{user}:{password}".encode()).decode()


# TLS context for https servers (None: the system's certificates).
TLS = None


def request(method, url, auth=None, form=None, body=None, deadline=PHONE_DEADLINE):
    """(status, seconds, body, headers); status 0 when no answer came within the deadline."""
    headers = {}
    data = None
    if auth:
        headers["Authorization"] = auth
    if form is not None:
        data = urllib.parse.urlencode(form).encode()
        headers["Content-Type"] = "application/x-www-form-urlencoded"
    if body is not None:
        data = body.encode()
        headers["Content-Type"] = "application/json"
    if method == "GET":
        headers["Content-Type"] = "application/json"
    started = time.monotonic()
    answer = {}
    try:
        with urllib.request.urlopen(urllib.request.Request(url, data, headers, method=method), timeout=deadline,
                                    context=TLS) as r:
            status, text, answer = r.status, r.read(), r.headers
    except urllib.error.HTTPError as e:
        status, text, answer = e.code, b"", e.headers
    except OSError:
        status, text = 0, b""
    took = time.monotonic() - started
    # urllib's timeout holds for each wait on the socket, not for the whole answer.
    return (0 if took > deadline else status), took, text, answer


def collection(url, auth=None, records=None):
    """Every page of a collection, as the game reads one: (status, seconds, pages), each page's
    records added to the list records when one is given. A page that fails fails the whole
    list; the time is the phone's wait for all of them."""
    separator = "&" if "?" in url else "?"
    page, pages, took = 1, 1, 0.0
    while page <= pages:
        if took >= PHONE_DEADLINE:
            return 0, took, page
        status, seconds, text, headers = request("GET", f"{url}{separator}page={page}", auth,
                                                 deadline=PHONE_DEADLINE - took)
        took += seconds
        if not 200 <= status < 300:
            return status, took, page
        if records is not None:
            records.extend(json.loads(text))
        try:
            pages = int(headers.get("X-WP-TotalPages", "1"))
        except ValueError:
            pages = 1
        page += 1
    return 200, took, pages


# The rate limits raised for a run: each at least this much (per minute, per address).
def raised_limits(phones):
    return {"registrations_per_minute": 2 * phones, "marks_per_minute": phones}


def raise_limits(site, operator, phones):
    """Raises the server's rate limits for the run; returns what to set back (None: nothing)."""
    settings = site.rstrip("/") + "/wp-json/ravok/v1/settings"
    status, _, text, _ = request("GET", settings, operator)
    if status != 200:
        sys.exit(f"load-test: cannot read the rate limits of {site} (HTTP {status}): is its plugin up to date?")
    before = json.loads(text)
    wanted = {name: value for name, value in raised_limits(phones).items() if before.get(name, 0) < value}
    if not wanted:
        return None
    status, _, _, _ = request("PUT", settings, operator, body=json.dumps(wanted))
    if status != 200:
        sys.exit(f"load-test: cannot raise the rate limits of {site} (HTTP {status})")
    return {name: before[name] for name in wanted}


def restore_limits(site, operator, before):
    if before:
        request("PUT", site.rstrip("/") + "/wp-json/ravok/v1/settings", operator, body=json.dumps(before))


def site_today(site):
    """Today in the site's time zone, as YYYYMMDD: the day by which the server opens a
    destination to code marks."""
    status, _, text, _ = request("GET", site.rstrip("/") + "/wp-json/")
    index = json.loads(text) if status == 200 else {}
    try:
        zone = (zoneinfo.ZoneInfo(index["timezone_string"]) if index.get("timezone_string") else
                datetime.timezone(datetime.timedelta(hours=float(index.get("gmt_offset") or 0))))
    except (zoneinfo.ZoneInfoNotFoundError, ValueError):
        sys.exit(f"load-test: the time zone of {site} is not one this machine knows: {index.get('timezone_string')}")
    return datetime.datetime.now(zone).strftime("%Y%m%d")


def open_destinations(site, api):
    """The ids of the destinations open today, by their dates (dd/MM/yyyy), in the list's order."""
    destinations = []
    status, _, _ = collection(api + "/destinosravok?per_page=100", records=destinations)
    if status != 200:
        sys.exit(f"load-test: cannot read the destinations of {site} (HTTP {status})")
    today = site_today(site)

    def is_open(destination):
        first, last = (destination.get(f"destinos_ravok_{end}_date", "").split("/") for end in ("initial", "final"))
        return len(first) == len(last) == 3 and "".join(reversed(first)) <= today <= "".join(reversed(last))

    return [d["id"] for d in destinations if is_open(d)]


def percentile(values, p):
    ordered = sorted(values)
    return ordered[min(len(ordered) - 1, int(round(p / 100 * (len(ordered) - 1))))]


def run(site, env, phones, seconds, marker):
    api = site.rstrip("/") + "/wp-json/wp/v2"
    game = basic(env["RAVOK_SERVER_USER"], env["RAVOK_SERVER_PASSWORD"])
    operator = basic(env["RAVOK_OPERATOR_USER"], env["RAVOK_OPERATOR_PASSWORD"])
    destinations = open_destinations(site, api)
    if not destinations:
        sys.exit(f"load-test: no destination of {site} is open today: the phones register and mark codes at one")
    limits = raise_limits(site, operator, phones)
    try:
        return (phones_arrive(api, game, operator, destinations, phones, seconds, marker)
                | {"site": site, "limits raised": bool(limits), "destinations": len(destinations)})
    finally:
        restore_limits(site, operator, limits)


def phones_arrive(api, game, operator, destinations, phones, seconds, marker):
    # Phone i plays at this destination.
    at = lambda i: str(destinations[i % len(destinations)])
    # A code for every third phone, of its destination, made beforehand as the operator.
    codes = []
    for i in range(0, phones, 3):
        status, _, text, _ = request("POST", api + "/passwordsravok", operator,
                                     form={"status": "publish", "password_ravok_password": f"{marker}-{i}",
                                           "password_ravok_passwords_shopping": at(i)})
        if status != 201:
            sys.exit(f"load-test: cannot create a code on {api} (HTTP {status})")
        codes.append(json.loads(text)["id"])

    results = []  # (kind, status, seconds, requests)
    answered = set()  # the devices whose registration was answered with a 2xx
    lock = threading.Lock()

    def phone(i):
        mine = [
            ("destinations", collection(api + "/destinosravok?type[]=page&type[]=post&per_page=100")),
            ("devices", collection(api + "/alloweddevicesravok", game)),
            ("codes", collection(api + "/passwordsravok", game)),
        ]
        status, took, _, _ = request("POST", api + "/clientesravok", game, form={
            "clientes_ravok_name": f"Jogador {marker}-{i} | Shopping Centro", "clientes_ravok_email": f"jogador{i}@example.com",
            "clientes_ravok_phone": "+55 11 90000-0000", "clientes_ravok_shopping": at(i),
            "clientes_ravok_uniqueID": f"{marker}-{i}"})
        mine.append(("registration", (status, took, 1)))
        if i % 3 == 0:
            status, took, _, _ = request("PUT", f"{api}/passwordsravok/{codes[i // 3]}", game,
                                         body='{"password_ravok_used_password":"on"}')
            mine.append(("code mark", (status, took, 1)))
        with lock:
            results.extend((kind, status, took, count) for kind, (status, took, count) in mine)
            if 200 <= mine[3][1][0] < 300:
                answered.add(f"{marker}-{i}")

    threads = []
    started = time.monotonic()
    for i in range(phones):
        delay = started + i * seconds / phones - time.monotonic()
        if delay > 0:
            time.sleep(delay)
        t = threading.Thread(target=phone, args=(i,))
        t.start()
        threads.append(t)
    for t in threads:
        t.join()
    elapsed = time.monotonic() - started

    # Every registration must be in the database.
    stored = set()
    page = 1
    while True:
        status, _, text, _ = request("GET", f"{api}/clientesravok?search={marker}&per_page=100&page={page}", operator)
        if status != 200 or not json.loads(text):
            break
        batch = json.loads(text)
        stored.update((p["id"], p.get("clientes_ravok_uniqueID", "")) for p in batch
                      if p.get("clientes_ravok_uniqueID", "").startswith(marker))
        page += 1
    for player, _ in stored:
        request("DELETE", f"{api}/clientesravok/{player}?force=true", operator)
    for code in codes:
        request("DELETE", f"{api}/passwordsravok/{code}?force=true", operator)

    failed = [r for r in results if not 200 <= r[1] < 300]
    times = [r[2] for r in results]
    return {
        "requests": sum(r[3] for r in results), "answers": len(results), "failed": len(failed),
        # A registration that failed is lost once, among the failed requests.
        "registrations missing": len(answered - {device for _, device in stored}), "seconds": elapsed,
        "p50": percentile(times, 50), "p99": percentile(times, 99), "max": max(times),
        "by kind": {kind: (percentile([r[2] for r in results if r[0] == kind], 50),
                           percentile([r[2] for r in results if r[0] == kind], 99),
                           max(r[3] for r in results if r[0] == kind))
                    for kind in sorted({r[0] for r in results})},
    }


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("sites", nargs="+", help="server base addresses, such as https://127.0.0.1:8120")
    parser.add_argument("--env", default=os.path.join(REPO, "build", "rehearsal", "env"))
    parser.add_argument("--phones", type=int, default=300)
    parser.add_argument("--seconds", type=float, default=60)
    cacert.add_option(parser)
    args = parser.parse_args()
    if not 1 <= args.phones <= 1000 or not 1 <= args.seconds <= 600:
        parser.error("--phones from 1 to 1000, --seconds from 1 to 600")
    for site in args.sites:
        if urllib.parse.urlsplit(site).hostname != "127.0.0.1":
            parser.error(f"{site}: only servers on 127.0.0.1 are load-tested")
    global TLS
    TLS = args.cacert
    try:
        env = read_env(args.env)
    except OSError as e:
        parser.error(f"--env {args.env}: {e.strerror} (start the rehearsal, or name the server's env file)")
    missing = [key for key in ("RAVOK_SERVER_USER", "RAVOK_SERVER_PASSWORD", "RAVOK_OPERATOR_USER", "RAVOK_OPERATOR_PASSWORD")
               if not env.get(key)]
    if missing:
        parser.error(f"--env {args.env}: no {', '.join(missing)}")
    status = 0
    for site in args.sites:
        report = run(site, env, args.phones, args.seconds, f"LOAD-{os.getpid()}-{int(time.time())}")
        lost = report["failed"] + report["registrations missing"]
        print(f"{site}: {report['requests']} requests from {args.phones} phones at {report['destinations']} "
              f"destinations in {report['seconds']:.1f} s; "
              f"lost {lost} ({report['failed']} without a 2xx answer, {report['registrations missing']} "
              f"registrations missing); p50 {report['p50'] * 1000:.0f} ms, p99 {report['p99'] * 1000:.0f} ms, "
              f"max {report['max'] * 1000:.0f} ms")
        for kind, (p50, p99, pages) in report["by kind"].items():
            print(f"    {kind:13} p50 {p50 * 1000:6.0f} ms   p99 {p99 * 1000:6.0f} ms"
                  + (f"   (every page: {pages})" if pages > 1 else ""))
        if report["limits raised"]:
            print("    (the rate limits per address were raised for the run and set back)")
        status |= 1 if lost else 0
    return status


if __name__ == "__main__":
    sys.exit(main())
