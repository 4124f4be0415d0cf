"""Checks of the seed server that need the Linux side: signals, the port file
on failure, and ending while replies are stalled. Standard library only."""

import hashlib
import http.client
import os
import signal
import subprocess
import sys
import tempfile
import time
import unittest

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "seed",
                      "seed_server.py")


class Server:
    def __init__(self, folder, *args):
        self.port_file = os.path.join(folder, "port.txt")
        self.log_file = os.path.join(folder, "out.txt")
        self.proc = subprocess.Popen(
            [sys.executable, SCRIPT, "--port-file", self.port_file, "--log-file", self.log_file,
             "--lifetime", "120", *args])
        self.port = self.wait_for_port()

    def wait_for_port(self):
        for _ in range(500):
            if os.path.exists(self.port_file):
                with open(self.port_file) as f:
                    text = f.read()
                if text.endswith("\n"):
                    return int(text)
            time.sleep(0.02)
        raise AssertionError("no port file")

    def output(self):
        with open(self.log_file) as f:
            return f.read()

    def connection(self):
        return http.client.HTTPConnection("127.0.0.1", self.port, timeout=10)


class SeedServerSelfTest(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.media = os.path.join(self.folder.name, "m.bin")
        with open(self.media, "wb") as f:
            f.write(os.urandom(50000))

    def tearDown(self):
        self.folder.cleanup()

    def test_sigterm_ends_the_server_cleanly(self):
        s = Server(self.folder.name, "--file", self.media)
        s.proc.send_signal(signal.SIGTERM)
        self.assertEqual(s.proc.wait(timeout=10), 0)
        self.assertIn("ended (signal)", s.output())

    def test_quit_ends_the_server_while_a_reply_is_stalled(self):
        s = Server(self.folder.name, "--file", self.media, "--stall")
        stalled = s.connection()
        task = hashlib.sha1(b"m.bin|50000").hexdigest()
        stalled.request("GET", "/hash/" + task)
        reply = stalled.getresponse()
        self.assertEqual(reply.status, 200)
        for _ in range(250):
            c = s.connection()
            c.request("GET", "/control")
            if b'"stalled": 1' in c.getresponse().read():
                break
            time.sleep(0.02)
        else:
            self.fail("the reply never stalled")
        c = s.connection()
        c.request("POST", "/quit", body=b"")
        self.assertEqual(c.getresponse().status, 200)
        self.assertEqual(s.proc.wait(timeout=10), 0)
        self.assertIn("ended (POST /quit)", s.output())

    def test_failed_start_writes_port_zero(self):
        port_file = os.path.join(self.folder.name, "port.txt")
        code = subprocess.call([sys.executable, SCRIPT, "--port-file", port_file,
                                "--log-file", os.path.join(self.folder.name, "o.txt"),
                                "--file", os.path.join(self.folder.name, "missing.bin")])
        self.assertNotEqual(code, 0)
        with open(port_file) as f:
            self.assertEqual(f.read(), "0\n")

    def test_hash_of_prints_the_task_hash(self):
        out = subprocess.check_output([sys.executable, SCRIPT, "--hash-of", self.media])
        self.assertEqual(out.decode().strip(), hashlib.sha1(b"m.bin|50000").hexdigest())


if __name__ == "__main__":
    unittest.main()
