#!/usr/bin/env python3
"""Seed server: serves media files by task hash over HTTP/1.1 on 127.0.0.1,
with throttling and fault switches for tests of the network engine.

Usage:
  seed_server.py [--port N] [--port-file PATH] (--file PATH | --dir DIR)...
                 [--rate BPS] [--total-rate BPS] [fault flags] [--lifetime S]
  seed_server.py --hash-of PATH        prints the task hash of a file and exits

Files and hashes:
  --file PATH   serves PATH; its task hash is the lower-case hex SHA-1 of the
                UTF-8 text "<file name>|<size in bytes>", e.g. "clip.avi|123456".
  --dir DIR     serves DIR/manifest.json's files if it exists, a JSON object
                {"<40-hex hash>": "<file name in DIR>", ...}; otherwise every
                regular file in DIR with the hash above.
  Hashes are matched without regard to case. The link of a file is
  "vexo://<size>|<hash>|<name>|".

URLs:
  GET|HEAD /hash/<hash>   the file; "Range: bytes=a-b", "a-" or "-n" gives 206
                          with Content-Range, no Range 200, a range past the
                          end 416. Several ranges in one header are not
                          supported and get the whole file (200). Each reply
                          carries X-Seed-Rate and X-Seed-Total-Rate (the
                          throttles applied, bytes/s, 0 = none) and
                          X-Seed-Request (its number in the log).
  GET /manifest[?piece=N] {"piece": N, "files": [{"hash", "name", "size",
                          "link", "pieces": [SHA-1 hex of each N-byte piece,
                          the last one shorter]}]}; no pieces without ?piece.
  GET /log                {"requests": [...]}: every /hash request with its
                          method, hash, range, status, bytes sent, faults met
                          and whether it has ended.
  GET /control            the current throttles and faults, the number of
                          requests and of replies now stalled.
  POST /control           JSON with any of: "rate", "total_rate", "faults"
                          (an object; a fault set to null or false is
                          cleared), "clear_faults": true, "clear_log": true.
                          Answers like GET /control.
  POST /quit              ends the server cleanly.
  GET /lifeline           held open by whoever started the server: the server
                          ends when this connection closes, and closes it last
                          when it ends, so the holder can wait for the end.

Faults (in "faults", or as start-up flags that apply from the start):
  "drop_after": N | {"bytes": N, "times": K}    --drop-after N
      close the connection after N body bytes of a reply
  "short": N | {"bytes": N, "times": K}         --short-by N
      send N bytes fewer than the headers announce, then close
  "corrupt": true | {"offset": X, "times": K}   --corrupt, --corrupt-offset X
      flip served bytes: the one at file offset X, or without an offset the
      first byte of the range and every byte at a multiple of 4096
  "stall": true | {"after": N} | false          --stall, --stall-after N
      every reply stops after N body bytes (0: before the first) and keeps
      its connection open until the stall is cleared
  "times" K limits a fault to the next K replies (default: until cleared);
  --fault-times K applies to the fault flags given at start-up.
Throttles: --rate BPS per connection, --total-rate BPS over all connections.

The chosen port is printed and, with --port-file, written to that file (via a
rename, so a reader never sees half of it; "0" when the server cannot start).
--log-file PATH sends all output there. SIGTERM, SIGINT and POST /quit end the
server; --lifetime S ends it after S seconds in any case.
"""

import argparse
import hashlib
import http.server
import json
import os
import re
import signal
import socket
import sys
import threading
import time
import urllib.parse

BLOCK = 16384
CORRUPT_EVERY = 4096
HASH_RE = re.compile(r"^[0-9a-fA-F]{40}$")


def task_hash(name, size):
    return hashlib.sha1(("%s|%d" % (name, size)).encode("utf-8")).hexdigest()


class Entry:
    def __init__(self, path, task=None):
        self.path = path
        self.name = os.path.basename(path)
        self.size = os.path.getsize(path)
        self.hash = (task or task_hash(self.name, self.size)).lower()
        self.link = "vexo://%d|%s|%s|" % (self.size, self.hash, self.name)


def load_catalogue(files, dirs):
    entries = [Entry(p) for p in files]
    for d in dirs:
        manifest = os.path.join(d, "manifest.json")
        if os.path.isfile(manifest):
            with open(manifest, encoding="utf-8") as f:
                listed = json.load(f)
            for task, name in listed.items():
                if not HASH_RE.match(task):
                    raise ValueError("%s: %r is not a 40-hex hash" % (manifest, task))
                entries.append(Entry(os.path.join(d, name), task))
        else:
            for name in sorted(os.listdir(d)):
                path = os.path.join(d, name)
                if os.path.isfile(path):
                    entries.append(Entry(path))
    return {e.hash: e for e in entries}


def parse_fault(name, value):
    """The stored form of one fault, or None to clear it."""
    if value is None or value is False:
        return None
    if name == "stall":
        after = value.get("after", 0) if isinstance(value, dict) else 0
        return {"after": int(after)}
    if name == "corrupt":
        given = value if isinstance(value, dict) else {}
        offset = given.get("offset")
        return {"offset": None if offset is None else int(offset),
                "times": int(given.get("times", 0))}
    if name in ("drop_after", "short"):
        given = value if isinstance(value, dict) else {"bytes": value}
        return {"bytes": int(given["bytes"]), "times": int(given.get("times", 0))}
    raise ValueError("unknown fault %r" % name)


class State:
    """Throttles, faults and the request log, shared by all connections.
    Every change notifies `cond`, so stalled and paced replies look again."""

    def __init__(self, rate, total_rate, faults):
        self.cond = threading.Condition()
        self.rate = rate
        self.total_rate = total_rate
        self.faults = faults
        self.log = []
        self.requests = 0
        self.stalled = 0
        self.quitting = False
        self.tokens = 0.0
        self.tokens_at = time.monotonic()

    def snapshot(self):
        return {"rate": self.rate, "total_rate": self.total_rate, "faults": self.faults,
                "requests": self.requests, "stalled": self.stalled}

    def update(self, body):
        """Applies a /control body; raises ValueError on a bad one."""
        if not isinstance(body, dict):
            raise ValueError("control body must be a JSON object")
        faults = dict(self.faults)
        if body.get("clear_faults"):
            faults = {}
        given = body.get("faults") or {}
        if not isinstance(given, dict):
            raise ValueError("faults must be an object")
        for name, value in given.items():
            fault = parse_fault(name, value)
            if fault is None:
                faults.pop(name, None)
            else:
                faults[name] = fault
        rate = int(body.get("rate", self.rate))
        total = int(body.get("total_rate", self.total_rate))
        if rate < 0 or total < 0:
            raise ValueError("rates cannot be negative")
        with self.cond:
            self.rate, self.total_rate, self.faults = rate, total, faults
            if body.get("clear_log"):
                self.log = []
            self.cond.notify_all()

    def take_fault(self, name):
        """The fault to apply to one new reply, counting down its "times"."""
        fault = self.faults.get(name)
        if fault is None:
            return None
        if fault.get("times", 0) > 0:
            left = dict(fault, times=fault["times"] - 1)
            self.faults = dict(self.faults)
            if left["times"] == 0:
                del self.faults[name]
            else:
                self.faults[name] = left
        return fault

    def take_total(self, want):
        """Waits for `want` bytes of the shared budget; how many may be sent."""
        with self.cond:
            while not self.quitting:
                rate = self.total_rate
                if rate <= 0:
                    return want
                now = time.monotonic()
                burst = max(1.0, rate / 20.0)
                self.tokens = min(burst, self.tokens + (now - self.tokens_at) * rate)
                self.tokens_at = now
                if self.tokens >= 1.0:
                    n = int(min(want, self.tokens))
                    self.tokens -= n
                    return n
                self.cond.wait((1.0 - self.tokens) / rate)
            return 0


def parse_range(header, size):
    """(start, end) inclusive, None for the whole file, or "unsatisfiable"."""
    if not header:
        return None
    m = re.fullmatch(r"\s*bytes\s*=\s*(\d*)\s*-\s*(\d*)\s*", header)
    if not m or (m.group(1) == "" and m.group(2) == ""):
        return None  # several ranges or not understood: ignored
    if m.group(1) == "":
        n = int(m.group(2))
        if n == 0 or size == 0:
            return "unsatisfiable"
        return (max(0, size - n), size - 1)
    start = int(m.group(1))
    end = int(m.group(2)) if m.group(2) else None
    if end is not None and end < start:
        return None
    if start >= size:
        return "unsatisfiable"
    return (start, size - 1 if end is None else min(end, size - 1))


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    server_version = "SeedServer/1.0"

    def log_message(self, fmt, *args):
        if self.server.verbose:
            sys.stderr.write("seed: " + (fmt % args) + "\n")

    def setup(self):
        super().setup()
        self.server.track(self.connection, True)

    def finish(self):
        try:
            super().finish()
        finally:
            self.server.track(self.connection, False)

    # -- helpers ---------------------------------------------------------

    def send_json(self, status, value):
        body = json.dumps(value, indent=1).encode("utf-8")
        self.send_response(status)
        self.send_header("Content-Type", "application/json")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        if self.command != "HEAD":
            self.wfile.write(body)

    def read_body(self):
        length = int(self.headers.get("Content-Length") or 0)
        return self.rfile.read(length) if length > 0 else b""

    def abort_connection(self):
        """Ends the connection at once, as a failing peer would."""
        self.close_connection = True
        try:
            self.wfile.flush()
            self.connection.shutdown(socket.SHUT_RDWR)
        except OSError:
            pass

    # -- routes ----------------------------------------------------------

    def do_GET(self):
        url = urllib.parse.urlsplit(self.path)
        query = urllib.parse.parse_qs(url.query)
        if url.path.startswith("/hash/"):
            return self.serve_file(url.path[len("/hash/"):])
        if url.path == "/manifest":
            return self.serve_manifest(query)
        if url.path == "/log":
            with self.server.state.cond:
                requests = [dict(r) for r in self.server.state.log]
            return self.send_json(200, {"requests": requests})
        if url.path == "/control":
            with self.server.state.cond:
                return self.send_json(200, self.server.state.snapshot())
        if url.path == "/lifeline":
            return self.hold_lifeline()
        self.send_json(404, {"error": "no such path"})

    def do_HEAD(self):
        url = urllib.parse.urlsplit(self.path)
        if url.path.startswith("/hash/"):
            return self.serve_file(url.path[len("/hash/"):])
        self.send_json(404, {"error": "no such path"})

    def do_POST(self):
        path = urllib.parse.urlsplit(self.path).path
        body = self.read_body()
        if path == "/control":
            try:
                self.server.state.update(json.loads(body.decode("utf-8") or "{}"))
            except (ValueError, KeyError, TypeError) as e:
                return self.send_json(400, {"error": str(e)})
            with self.server.state.cond:
                return self.send_json(200, self.server.state.snapshot())
        if path == "/quit":
            self.send_json(200, {"quitting": True})
            self.close_connection = True
            self.server.request_quit("POST /quit")
            return
        self.send_json(404, {"error": "no such path"})

    def serve_manifest(self, query):
        piece = None
        if "piece" in query:
            try:
                piece = int(query["piece"][0])
            except ValueError:
                piece = 0
            if piece <= 0:
                return self.send_json(400, {"error": "piece must be a positive integer"})
        files = []
        for e in self.server.entries.values():
            item = {"hash": e.hash, "name": e.name, "size": e.size, "link": e.link}
            if piece:
                item["pieces"] = self.server.piece_hashes(e, piece)
            files.append(item)
        self.send_json(200, {"piece": piece, "files": files})

    def hold_lifeline(self):
        self.send_response(200)
        self.send_header("Content-Type", "text/plain")
        self.send_header("Connection", "close")
        self.end_headers()
        self.wfile.write(b"alive\n")
        self.wfile.flush()
        self.close_connection = True
        self.server.track_lifeline(self.connection)
        try:
            while self.rfile.read(1):
                pass
        except OSError:
            pass
        self.server.request_quit("lifeline closed")

    def serve_file(self, task):
        state = self.server.state
        entry = self.server.entries.get(task.lower()) if HASH_RE.match(task) else None
        with state.cond:
            state.requests += 1
            record = {"id": state.requests, "method": self.command, "hash": task.lower(),
                      "range_header": self.headers.get("Range"), "range": None,
                      "status": 0, "bytes_sent": 0, "faults": [],
                      "rate": state.rate, "total_rate": state.total_rate,
                      "client_port": self.client_address[1], "done": False}
            state.log.append(record)
        try:
            self.serve_entry(entry, task, record)
        finally:
            with state.cond:
                record["done"] = True

    def serve_entry(self, entry, task, record):
        state = self.server.state
        if entry is None:
            record["status"] = 400 if not HASH_RE.match(task) else 404
            return self.send_json(record["status"], {"error": "unknown task hash"})
        wanted = parse_range(self.headers.get("Range"), entry.size)
        if wanted == "unsatisfiable":
            record["status"] = 416
            self.send_response(416)
            self.send_header("Content-Range", "bytes */%d" % entry.size)
            self.send_header("Accept-Ranges", "bytes")
            self.send_header("Content-Length", "0")
            self.end_headers()
            return
        start, end = wanted if wanted else (0, entry.size - 1)
        length = end - start + 1 if entry.size else 0
        with state.cond:
            record["range"] = [start, end] if wanted else None
            record["status"] = 206 if wanted else 200
            faults = {}
            if self.command == "GET":
                for name in ("drop_after", "short", "corrupt"):
                    fault = state.take_fault(name)
                    if fault is not None:
                        faults[name] = fault
            rate, total = state.rate, state.total_rate
        self.send_response(record["status"])
        self.send_header("Content-Type", "application/octet-stream")
        self.send_header("Accept-Ranges", "bytes")
        self.send_header("Content-Length", str(length))
        if wanted:
            self.send_header("Content-Range", "bytes %d-%d/%d" % (start, end, entry.size))
        self.send_header("X-Seed-Rate", str(rate))
        self.send_header("X-Seed-Total-Rate", str(total))
        self.send_header("X-Seed-Request", str(record["id"]))
        self.end_headers()
        if self.command == "HEAD":
            return
        self.send_body(entry, start, length, faults, record)

    def send_body(self, entry, start, length, faults, record):
        state = self.server.state
        limit = length
        if "short" in faults:
            limit = max(0, length - faults["short"]["bytes"])
            record["faults"].append("short")
        drop = faults["drop_after"]["bytes"] if "drop_after" in faults else None
        if drop is not None and drop < limit:
            limit = drop
        else:
            drop = None
        corrupt = faults.get("corrupt")
        sent = 0
        paced_rate, paced_from, paced_bytes = None, 0.0, 0
        with open(entry.path, "rb") as f:
            f.seek(start)
            while sent < limit:
                if not self.wait_while_stalled(sent, record):
                    return self.abort_connection()
                with state.cond:
                    rate = state.rate
                    stall = state.faults.get("stall")
                if rate != paced_rate:
                    paced_rate, paced_from, paced_bytes = rate, time.monotonic(), 0
                elif rate > 0 and not self.wait_for_pace(paced_from + paced_bytes / rate, rate):
                    continue  # the rate changed while waiting: start pacing anew
                n = min(BLOCK, limit - sent)
                if stall is not None and sent < stall["after"]:
                    n = min(n, stall["after"] - sent)  # stop exactly where the stall says
                if rate > 0:
                    n = min(n, max(1, rate // 20))
                n = state.take_total(n)
                if n <= 0:
                    return self.abort_connection()
                data = f.read(n)
                if corrupt is not None:
                    data = self.corrupted(data, start + sent, start, corrupt, record)
                try:
                    self.wfile.write(data)
                except OSError:
                    self.close_connection = True
                    return
                sent += len(data)
                paced_bytes += len(data)
                with state.cond:
                    record["bytes_sent"] = sent
        if drop is not None:
            record["faults"].append("drop_after")
            return self.abort_connection()
        if "short" in faults:
            return self.abort_connection()

    def wait_for_pace(self, due, rate):
        """Sleeps until `due`; False when the rate changed meanwhile."""
        state = self.server.state
        with state.cond:
            while not state.quitting and state.rate == rate:
                left = due - time.monotonic()
                if left <= 0:
                    return True
                state.cond.wait(left)
            return state.quitting

    def wait_while_stalled(self, sent, record):
        state = self.server.state
        with state.cond:
            counted = False
            while not state.quitting:
                stall = state.faults.get("stall")
                if stall is None or sent < stall["after"]:
                    break
                if not counted:
                    counted = True
                    state.stalled += 1
                    if "stall" not in record["faults"]:
                        record["faults"].append("stall")
                state.cond.wait(1.0)
            if counted:
                state.stalled -= 1
            return not state.quitting

    @staticmethod
    def corrupted(data, at, range_start, corrupt, record):
        out = bytearray(data)
        hit = False
        for i in range(len(out)):
            offset = at + i
            if corrupt["offset"] is not None:
                flip = offset == corrupt["offset"]
            else:
                flip = offset == range_start or offset % CORRUPT_EVERY == 0
            if flip:
                out[i] ^= 0xFF
                hit = True
        if hit and "corrupt" not in record["faults"]:
            record["faults"].append("corrupt")
        return bytes(out)


class SeedServer(http.server.ThreadingHTTPServer):
    daemon_threads = True
    block_on_close = False

    def __init__(self, port, entries, state, verbose):
        self.entries = entries
        self.state = state
        self.verbose = verbose
        self.quit = threading.Event()
        self.quit_reason = ""
        self.connections = set()
        self.lifelines = set()
        self.pieces = {}
        self.lock = threading.Lock()
        super().__init__(("127.0.0.1", port), Handler)

    def track(self, conn, alive):
        with self.lock:
            (self.connections.add if alive else self.connections.discard)(conn)

    def track_lifeline(self, conn):
        with self.lock:
            self.lifelines.add(conn)

    def request_quit(self, reason):
        if not self.quit.is_set():
            self.quit_reason = reason
            self.quit.set()

    def piece_hashes(self, entry, piece):
        key = (entry.hash, piece)
        with self.lock:
            if key in self.pieces:
                return self.pieces[key]
        hashes = []
        with open(entry.path, "rb") as f:
            while True:
                block = f.read(piece)
                if not block:
                    break
                hashes.append(hashlib.sha1(block).hexdigest())
        with self.lock:
            self.pieces[key] = hashes
        return hashes

    def close_all(self, lifelines):
        with self.lock:
            conns = list(self.lifelines if lifelines else self.connections - self.lifelines)
        for conn in conns:
            try:
                conn.shutdown(socket.SHUT_RDWR)
            except OSError:
                pass


def write_port_file(path, port):
    tmp = path + ".tmp"
    with open(tmp, "w") as f:
        f.write("%d\n" % port)
    os.replace(tmp, path)


def main(argv=None):
    p = argparse.ArgumentParser(description="Serves media files by task hash.")
    p.add_argument("--port", type=int, default=0)
    p.add_argument("--port-file")
    p.add_argument("--log-file")
    p.add_argument("--file", action="append", default=[])
    p.add_argument("--dir", action="append", default=[])
    p.add_argument("--hash-of")
    p.add_argument("--rate", type=int, default=0)
    p.add_argument("--total-rate", type=int, default=0)
    p.add_argument("--drop-after", type=int)
    p.add_argument("--short-by", type=int)
    p.add_argument("--corrupt", action="store_true")
    p.add_argument("--corrupt-offset", type=int)
    p.add_argument("--stall", action="store_true")
    p.add_argument("--stall-after", type=int)
    p.add_argument("--fault-times", type=int, default=0)
    p.add_argument("--lifetime", type=float)
    p.add_argument("--verbose", action="store_true")
    args = p.parse_args(argv)

    if args.hash_of:
        print(task_hash(os.path.basename(args.hash_of), os.path.getsize(args.hash_of)))
        return 0
    try:
        entries = load_catalogue(args.file, args.dir)
    except (OSError, ValueError) as e:
        print("seed_server: %s" % e, file=sys.stderr)
        return 2

    times = args.fault_times
    faults = {}
    if args.drop_after is not None:
        faults["drop_after"] = {"bytes": args.drop_after, "times": times}
    if args.short_by is not None:
        faults["short"] = {"bytes": args.short_by, "times": times}
    if args.corrupt or args.corrupt_offset is not None:
        faults["corrupt"] = {"offset": args.corrupt_offset, "times": times}
    if args.stall or args.stall_after is not None:
        faults["stall"] = {"after": args.stall_after or 0}
    state = State(args.rate, args.total_rate, faults)

    server = SeedServer(args.port, entries, state, args.verbose)
    port = server.server_address[1]
    serving = threading.Thread(target=server.serve_forever, name="serve", daemon=True)
    serving.start()
    for sig in (signal.SIGTERM, signal.SIGINT):
        signal.signal(sig, lambda *_: server.request_quit("signal"))
    if args.port_file:
        write_port_file(args.port_file, port)
    print("seed server listening on http://127.0.0.1:%d/ with %d file(s)" % (port, len(entries)),
          flush=True)

    deadline = time.monotonic() + args.lifetime if args.lifetime else None
    while not server.quit.wait(0.25):
        if deadline and time.monotonic() >= deadline:
            server.request_quit("lifetime over")

    # Whatever still hangs after this is cut short: the process must end.
    threading.Timer(10.0, lambda: os._exit(1)).start()
    with state.cond:
        state.quitting = True
        state.cond.notify_all()
    server.shutdown()
    server.server_close()
    server.close_all(lifelines=False)
    # Said before the lifelines close: their holders read this once they see
    # the end.
    print("seed server ended (%s)" % server.quit_reason, flush=True)
    server.close_all(lifelines=True)
    os._exit(0)


def option_of(argv, name):
    """An option's value, found before argparse runs (and possibly fails)."""
    for i, a in enumerate(argv):
        if a == name and i + 1 < len(argv):
            return argv[i + 1]
        if a.startswith(name + "="):
            return a.split("=", 1)[1]
    return None


def redirect_output(path):
    """Points stdout and stderr at `path` and stdin at /dev/null, by file
    descriptor: a program started by a Windows process under Wine inherits
    that process's descriptors (a test runner's pipes among them), whatever
    standard handles it was given."""
    sys.stdout.flush()
    sys.stderr.flush()
    out = os.open(path, os.O_WRONLY | os.O_CREAT | os.O_APPEND, 0o644)
    os.dup2(out, 1)
    os.dup2(out, 2)
    os.close(out)
    null = os.open(os.devnull, os.O_RDONLY)
    os.dup2(null, 0)
    os.close(null)


if __name__ == "__main__":
    log_file = option_of(sys.argv[1:], "--log-file")
    if log_file:
        redirect_output(log_file)
    code = 1
    try:
        code = main()
    finally:
        # A launcher waiting for the port learns at once that none will come.
        port_file = option_of(sys.argv[1:], "--port-file")
        if code != 0 and port_file:
            write_port_file(port_file, 0)
    sys.exit(code)
