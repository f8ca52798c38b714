#!/usr/bin/env python3
"""Checks that the identifier generator refuses bad tables and writes good ones."""
import os
import subprocess
import sys
import tempfile
import unittest

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
GENERATOR = os.path.join(ROOT, "scripts", "gen_identifiers.py")
HEADER = "name\tkind\tnumber\tenglish\tkorean\tnote\n"


def run(table):
    with tempfile.TemporaryDirectory() as tmp:
        path = os.path.join(tmp, "ids.tsv")
        with open(path, "w", encoding="utf-8") as f:
            f.write(HEADER + table)
        out_dir = os.path.join(tmp, "out")
        proc = subprocess.run([sys.executable, GENERATOR, "--input", path, "--out-dir", out_dir],
                              capture_output=True, text=True)
        files = {}
        if os.path.isdir(out_dir):
            for name in os.listdir(out_dir):
                with open(os.path.join(out_dir, name), "rb") as f:
                    files[name] = f.read()
        return proc.returncode, proc.stderr, files


GOOD = ("IDOK\tIDRESULT\t1\tOK\t확인\t\n"
        "ID_FILE_NEW\tID\t1091\t&New...|Create.|New\t새로 만들기(&N)...|만듭니다.|새로 만들기\t\n"
        "IDS_SAVED\tIDS\t45000\tSaved as \\\"%s\\\".\t\\\"%s\\\"(으)로 저장했습니다.\t\n"
        "IDC_ARROW\tCURSOR\t32512\t\t\tplatform cursor\n")


class Generator(unittest.TestCase):
    def test_good_table_gives_all_outputs(self):
        code, err, files = run(GOOD)
        self.assertEqual(code, 0, err)
        self.assertEqual(sorted(files), ["identifier_data.cpp", "language_english.txt",
                                         "language_korean.txt", "language_resources.res",
                                         "resource_ids.h"])
        res = files["language_resources.res"]
        # Both language files, whole, under upper-case names of type LANGUAGE.
        self.assertIn(files["language_english.txt"], res)
        self.assertIn(files["language_korean.txt"], res)
        self.assertIn("LANGUAGE\0ENGLISH\0".encode("utf-16-le"), res)
        self.assertIn("LANGUAGE\0\uD55C\uAD6D\uC5B4\0".encode("utf-16-le"), res)
        header = files["resource_ids.h"].decode()
        self.assertIn("#define ID_FILE_NEW", header)
        self.assertNotIn("IDC_ARROW", header)
        korean = files["language_korean.txt"]
        self.assertTrue(korean.startswith(b"\xff\xfe"))
        self.assertIn('IDS_SAVED\t"\\"%s\\"(으)로 저장했습니다."\r\n', korean[2:].decode("utf-16-le"))

    def test_bad_tables_fail_with_the_line(self):
        cases = {
            "duplicate name": GOOD + "IDOK\tIDRESULT\t3\tOK\t확인\t\n",
            "repeated number": GOOD + "IDS_OTHER\tIDS\t45000\tOther\t기타\t\n",
            "wrong prefix": GOOD + "IDC_THING\tIDS\t45001\tThing\t것\t\n",
            "unknown kind": GOOD + "IDX_THING\tIDX\t45001\t\t\t\n",
            "missing number": GOOD + "IDS_THING\tIDS\t\tThing\t것\t\n",
            "number over 16 bits": GOOD + "IDS_THING\tIDS\t70000\tThing\t것\t\n",
            "bad escape": GOOD + "IDS_THING\tIDS\t45001\tA\\qB\t가\t\n",
            "bare quote": GOOD + "IDS_THING\tIDS\t45001\tSay \"hi\"\t안녕\t\n",
            "conversions differ": GOOD + "IDS_THING\tIDS\t45001\t%d of %s\t%s의 %d\t\n",
            "Korean without English": GOOD + "IDS_THING\tIDS\t45001\t\t것\t\n",
            "short row": GOOD + "IDS_THING\tIDS\t45001\n",
        }
        for what, table in cases.items():
            with self.subTest(what):
                code, err, files = run(table)
                self.assertEqual(code, 1, what)
                self.assertIn("ids.tsv:", err)
                self.assertEqual(files, {})

    def test_shared_number_needs_a_note(self):
        table = GOOD + "IDS_OTHER\tIDS\t45000\tOther\t기타\tshares 45000 with IDS_SAVED\n"
        code, err, _ = run(table)
        self.assertEqual(code, 0, err)



# Texts the Korean table keeps as they are: names of formats, colour spaces, products,
# keys and units, and texts with no words at all.
KEPT_AS_IS = {
    "RGB", "RGB|RGB", "HSB", "CMYK", "YCbCr", "CIELab", "ICCLab", "ITULab", "Pixar LogL", "Pixar LogLuv",
    "sRGB", "Adobe RGB", "ProPhoto RGB", "Y", "Cb", "Cr", "R", "G", "B", "X", "Y", "&X:", "&Y:", "&A:",
    "&B:", "&G:", "&H:", "&R:", "R:100, G:100, B:100", "CAP", "EXT", "NUM", "OVR", "REC", "SCRL", "...",
    '""', "180˚", "-90˚", "+90˚", "D50", "D55", "D65", "D75", "km/h", "mph", "A4", "A5", "A6", "Android",
    "iPad", "iPhone", "JPEG", "GIF", "PNG", "SNS", "tmv", "asl", "v0.0.0.0", "Morlaven", "Morlaven Pro",
    "Zelvik Morlaven", "Zelvik Morlaven Pro", "XP DIP XML", "IPTC NAA", "AFCP IPTC", "Kodak IFD", "KDC IFD",
}


class KoreanTable(unittest.TestCase):
    def test_every_text_has_its_korean(self):
        path = os.path.join(ROOT, "resources", "identifiers.tsv")
        untranslated = []
        with open(path, encoding="utf-8") as f:
            for line in f:
                fields = line.rstrip("\n").split("\t")
                if line.startswith("#") or len(fields) < 5 or fields[0] == "name" or not fields[3]:
                    continue
                english, korean = fields[3], fields[4]
                if not korean or (korean == english and english not in KEPT_AS_IS):
                    untranslated.append(fields[0] + " " + english)
        self.assertEqual(untranslated, [], "texts without their Korean")

if __name__ == "__main__":
    unittest.main()
