#!/usr/bin/python3
"""Tests of the map converter (tools/mapconv): the map file and map list formats as the
program reads them, the line network and its simplification to the record budget, label
ranges, conversion of GeoJSON and OpenStreetMap files, and the committed default map set.

Run by CTest (/usr/bin/python3 tests/tools/mapconv_test.py) or directly.
"""

import json
import math
import os
import sys
import tempfile
import unittest

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tools", "mapconv"))

import mapformat  # noqa: E402

try:
    import numpy  # noqa: F401
    HAVE_NUMPY = True
except ImportError:
    HAVE_NUMPY = False
try:
    from osgeo import ogr  # noqa: F401
    HAVE_GDAL = True
except ImportError:
    HAVE_GDAL = False

DEFAULTS = os.path.join(ROOT, "data", "maps")


def write(path, text):
    with open(path, "wb") as f:
        f.write(text.replace("\n", "\r\n").encode("ascii"))


class MapFileFormat(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.path = os.path.join(self.dir.name, "T.MAP")

    def tearDown(self):
        self.dir.cleanup()

    def sample(self):
        m = mapformat.MapData(40.0, 100.0, 100)
        m.polylines = [(3, [(0, 5), (10, 5), (10, 15)]), (6, [(20, 20), (30, 30)])]
        m.labels = [("Town", 39.5, 99.5, 64)]
        return m

    def test_round_trip_keeps_records_labels_and_crlf(self):
        mapformat.write_map(self.path, self.sample())
        raw = open(self.path, "rb").read()
        self.assertNotIn(b"\n", raw.replace(b"\r\n", b""))
        lines = raw.decode().split("\r\n")
        self.assertTrue(lines[8].startswith("0,"), "first record is a control record")
        self.assertIn("0,-1,0 end of records; labels follow", lines)
        m, stats = mapformat.read_map(self.path)
        self.assertEqual(stats["problems"], [])
        # x = 0 is the control-record marker, so a point at x 0 is written as 1
        self.assertEqual(m.polylines, [(3, [(1, 5), (10, 5), (10, 15)]),
                                       (6, [(20, 20), (30, 30)])])
        self.assertEqual(stats["records"], 2 + 3 + 2 + 1)
        self.assertEqual(m.labels, [("Town", 39.5, 99.5, 64.0)])
        self.assertEqual((m.origin_lat, m.origin_lon_w, m.units), (40.0, 100.0, 100.0))

    def test_limits_are_refused(self):
        cases = [
            ("records", lambda m: m.polylines.append((3, [(i + 1, 0) for i in range(2992)]))),
            ("labels", lambda m: m.labels.extend(("L%d" % i, 0, 0, 1) for i in range(99))),
            ("16-bit", lambda m: m.polylines.append((3, [(40000, 1), (1, 1)]))),
        ]
        for what, change in cases:
            with self.subTest(what):
                m = self.sample()
                change(m)
                with self.assertRaises(ValueError):
                    mapformat.write_map(self.path, m)

    def test_checker_reports_broken_files(self):
        header = "40 a\n100 b\n100 c\n0\n0\n0\n0\ncomment\n"
        cases = [
            ("no end record", header + "0,1,3 x\n5,5\n6,6\n", "no end record"),
            ("point with text", header + "0,1,3 x\n5,5 extra,1\n0,-1,0\n", "extra text"),
            ("long label", header + "0,1,3 x\n5,5\n0,-1,0\nThirteen chars,1,1,1\n",
             "longer than 12"),
            ("code", header + "0,1,17 x\n5,5\n0,-1,0\n", "outside 0..15"),
            ("too many", header + "0,1,3 x\n" + "5,5\n" * 3000 + "0,-1,0\n", "3002 records"),
        ]
        for what, text, expect in cases:
            with self.subTest(what):
                write(self.path, text)
                problems, _ = mapformat.check_map(self.path)
                self.assertTrue(any(expect in p for p in problems), problems)


class MapListFormat(unittest.TestCase):
    def test_begin_rule_star_lines_and_selection(self):
        with tempfile.TemporaryDirectory() as d:
            path = os.path.join(d, "MAPLIST.VEX")
            write(path, "39.0, lat\n96 lon\n1024, range\n0, unused\nfree text\n"
                        "* BEGIN * not yet\n* BEGIN *\n"
                        "WORLD.MAP,0,0,5400 World\n*OFF.MAP,39,96,2000 switched off\n"
                        "US.MAP,37,96,1400 United States\nTX.MAP,31 99 360 Texas\n")
            view, entries, problems = mapformat.read_map_list(path)
        self.assertEqual(view, (39.0, 96.0, 1024.0))
        self.assertEqual([e.name for e in entries], ["WORLD.MAP", "US.MAP", "TX.MAP"])
        self.assertEqual((entries[2].lat, entries[2].lon_w, entries[2].range), (31, 99, 360))
        self.assertEqual(problems, [])

    def test_selection_takes_the_last_fitting_entry(self):
        E = mapformat.MapListEntry
        entries = [E("WORLD.MAP", 0, 0, 5400), E("US.MAP", 37, 96, 1400),
                   E("TX.MAP", 31, 99, 360)]
        cases = [((39, 96, 1024), 1), ((31, 99, 256), 2), ((31, 99, 512), 1),
                 ((-30, -140, 512), 0), ((31, 99, 8192), 0)]
        for view, want in cases:
            with self.subTest(view=view):
                self.assertEqual(mapformat.select_map(entries, *view), want)

    def test_dos_names(self):
        for name, ok in [("US.MAP", True), ("CA_ON.MAP", True), ("NAMERICA.MAP", True),
                         ("NORTHAMER.MAP", False), ("tx.map", False), ("A.MAPS", False)]:
            with self.subTest(name):
                self.assertEqual(mapformat.is_dos_name(name), ok)


@unittest.skipUnless(HAVE_NUMPY, "needs python3-numpy")
class Network(unittest.TestCase):
    def setUp(self):
        import geometry
        self.g = geometry

    def classify(self, owners, a, b):
        return (3, 0) if len(owners) == 1 else (6, 0)

    def test_shared_edge_is_one_border_outer_edges_coast(self):
        left = [(0, 0), (1, 0), (1, 1), (0, 1), (0, 0)]
        right = [(1, 0), (2, 0), (2, 1), (1, 1), (1, 0)]
        lines = self.g.polygon_network([("A", [left]), ("B", [right])], self.classify)
        borders = [p for c, _, p in lines if c == 6]
        coast = [p for c, _, p in lines if c == 3]
        self.assertEqual(len(borders), 1)
        self.assertEqual(sorted(map(tuple, borders[0])), [(1, 0), (1, 1)])
        self.assertEqual(sum(len(p) - 1 for p in coast), 6)

    def test_clip_keeps_only_inside_parts(self):
        parts = self.g.clip_polyline([(-1, 0.5), (2, 0.5), (2, 2), (0.5, 2), (0.5, -1)],
                                     0, 0, 1, 1)
        self.assertEqual(len(parts), 2)
        for part in parts:
            for x, y in part:
                self.assertTrue(-1e-9 <= x <= 1 + 1e-9 and -1e-9 <= y <= 1 + 1e-9)

    def test_window_across_the_180th_meridian(self):
        line = [(3, 0, [(175, 10), (179.9, 10)]), (3, 0, [(-179.9, 10), (-175, 10)])]
        pieces = self.g.pieces_in_window(line, (170, 0, 190, 20))
        xs = sorted(round(float(x)) for pc in pieces for x, _ in pc.pts)
        self.assertEqual(xs, [175, 180, 180, 185])

    def test_simplification_fits_the_budget_and_keeps_small_detail_when_it_can(self):
        n = 20000
        ring = [(math.cos(2 * math.pi * i / n) * 5, math.sin(2 * math.pi * i / n) * 5)
                for i in range(n)] + [(5.0, 0.0)]
        pieces = self.g.pieces_in_window([(3, 0, ring)], (-10, -10, 10, 10))
        self.g.prepare(pieces, 1.0)
        for budget in (3000, 500, 50):
            with self.subTest(budget=budget):
                level, t = self.g.fit_pieces(pieces, budget, 0.0)
                self.assertLessEqual(self.g.count_records(pieces, t, level), budget)
                # a little less tolerance would not fit: the search is tight
                self.assertGreater(self.g.count_records(pieces, t * 0.97, level), budget)
        few = self.g.pieces_in_window([(3, 0, ring[::400] + [ring[0]])], (-10, -10, 10, 10))
        self.g.prepare(few, 1.0)
        self.assertEqual(self.g.fit_pieces(few, 3000, 0.0), (0, 0.0))

    def test_droppable_lines_go_before_coast_and_borders_coarsen(self):
        coast = [(3, 0, [(x / 100.0, math.sin(x / 7.0)) for x in range(2000)])]
        roads = [(12, 1, [(x / 100.0, 3 + math.sin(x / 5.0)) for x in range(2000)])]
        pieces = self.g.pieces_in_window(coast + roads, (-1, -5, 25, 5))
        self.g.prepare(pieces, 1.0)
        level, t = self.g.fit_pieces(pieces, 3000, accept_tol=0.0)
        self.assertEqual(level, 0, "roads left out rather than the coast simplified more")
        level, t = self.g.fit_pieces(pieces, 3000, accept_tol=1.0)
        self.assertEqual(level, 1, "roads kept when the tolerance stays acceptable")


class Labels(unittest.TestCase):
    def test_short_names_fit_twelve_columns(self):
        import labels
        cases = {"Springfield": "Springfield", "North Las Vegas": "N. Las Vegas",
                 "Québec": "Quebec", "Ciudad Juarez": "Cd. Juarez",
                 "Saint-Jean, the long name": "Saint-Jean t"}
        for name, want in cases.items():
            with self.subTest(name):
                self.assertEqual(labels.short_name(name), want)

    def test_crowded_labels_wait_for_a_closer_range(self):
        import labels
        cands = [{"name": "Alpha", "lat": 40.0, "lon": -100.0, "kind": "town"},
                 {"name": "Beta", "lat": 40.05, "lon": -100.05, "kind": "town"},
                 {"name": "Gamma", "lat": 30.0, "lon": -90.0, "kind": "town"},
                 {"name": "Tiny", "lat": 35.0, "lon": -95.0, "kind": "area", "area": 0.01},
                 {"name": "Later", "lat": 20.0, "lon": -80.0, "kind": "town", "upto": 64}]
        placed = {n: r for n, _, _, r in labels.place_labels(cands, 40.0, 1024)}
        self.assertEqual(placed["Alpha"], 1024)
        self.assertEqual(placed["Gamma"], 1024)
        self.assertLess(placed["Beta"], 64, "Beta sits on Alpha until zoomed in close")
        self.assertEqual(placed["Later"], 64)
        self.assertLess(placed["Tiny"], 128, "an area shows once it is wide enough")
        grid = [{"name": "T%d" % i, "lat": 30 + (i // 20) * 2.0, "lon": -120 + (i % 20) * 3.0,
                 "kind": "town"} for i in range(300)]
        self.assertEqual(len(labels.place_labels(grid, 40.0, 1024, max_labels=99)), 99)


class CommandLine(unittest.TestCase):
    def test_coordinates_with_a_leading_minus_are_values(self):
        import mapconv
        cases = [
            (["convert", "H.MAP", "--osm", "h.osm", "--bbox", "-98.5,29.0,-96.5,31.0"],
             "bbox", [-98.5, 29.0, -96.5, 31.0]),
            (["convert", "H.MAP", "--osm", "h.osm", "--bbox=-98.5,29,-96.5,31"],
             "bbox", [-98.5, 29.0, -96.5, 31.0]),
            (["convert", "H.MAP", "--osm", "h.osm", "--centre", "-33.9,-.5", "--range", "60"],
             "centre", [-33.9, -0.5]),
            (["preview", "H.MAP", "--view", "-33.9,-151.2,64", "--out", "h.png"],
             "view", [-33.9, -151.2, 64.0]),
        ]
        for argv, option, expected in cases:
            with self.subTest(" ".join(argv)):
                self.assertEqual(getattr(mapconv.parse_args(argv), option), expected)


class Preview(unittest.TestCase):
    def test_labels_are_printed_in_the_programs_own_font(self):
        import preview
        font = preview.load_font()
        self.assertIsNotNone(font, "a font is found even without the console fonts")
        self.assertEqual(font, preview.program_font())
        scr = preview.Screen()
        scr.text(1, 1, "VEXA")
        for i, ch in enumerate("VEXA"):
            drawn = bytes(sum(0x80 >> b for b in range(8) if scr.px[r * 640 + i * 8 + b])
                          for r in range(14))
            self.assertEqual(drawn, font[ch], ch)
        empty_box = bytes(0xFF if r in (3, 10) else 0x81 if 3 < r < 10 else 0 for r in range(14))
        self.assertNotEqual(font["V"], empty_box)


@unittest.skipUnless(HAVE_GDAL and HAVE_NUMPY, "needs python3-gdal and python3-numpy")
class Convert(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.d = self.dir.name

    def tearDown(self):
        self.dir.cleanup()

    def run_cli(self, *args):
        import mapconv
        return mapconv.main(list(args))

    def test_geojson_areas_and_places_to_a_valid_map(self):
        def square(x0, y0, s, name, n=400):
            ring = []
            for k in range(4):
                for i in range(n):
                    t = i / n
                    pts = [(x0 + t * s, y0), (x0 + s, y0 + t * s),
                           (x0 + s - t * s, y0 + s), (x0, y0 + s - t * s)]
                    x, y = pts[k]
                    ring.append([x + 0.01 * math.sin(i), y + 0.01 * math.cos(i)]
                                if k in (0, 2) else [x, y])
            ring.append(ring[0])
            return {"type": "Feature", "properties": {"name": name},
                    "geometry": {"type": "Polygon", "coordinates": [ring]}}
        # neighbours share an edge with the same vertices: it is drawn once, as a border
        a, b = square(-100, 40, 2, "Westland"), square(-98, 40, 2, "Eastland")
        areas = os.path.join(self.d, "areas.geojson")
        json.dump({"type": "FeatureCollection", "features": [a, b]}, open(areas, "w"))
        towns = os.path.join(self.d, "towns.geojson")
        json.dump({"type": "FeatureCollection", "features": [
            {"type": "Feature", "properties": {"name": "Bigtown", "pop": 90000},
             "geometry": {"type": "Point", "coordinates": [-99.0, 41.0]}},
            {"type": "Feature", "properties": {"name": "Smallville, Kansas", "pop": 500},
             "geometry": {"type": "Point", "coordinates": [-97.2, 40.6]}}]}, open(towns, "w"))
        out = os.path.join(self.d, "HOME.MAP")
        maplist = os.path.join(self.d, "MAPLIST.VEX")
        mapformat.write_map_list(maplist, (41, 98, 128), [])
        rc = self.run_cli("convert", out, "--areas", areas + ",name=name",
                          "--places", towns + ",name=name,rank=pop", "--records", "500",
                          "--maplist", maplist, "--title", "Home")
        self.assertEqual(rc, 0)
        problems, s = mapformat.check_map(out)
        self.assertEqual(problems, [])
        self.assertLessEqual(s["records"], 500)
        self.assertEqual(s["codes"], [3, 6])
        m, _ = mapformat.read_map(out)
        borders = [p for c, p in m.polylines if c == 6]
        self.assertEqual(len(borders), 1, "the shared edge is one border line")
        xs = {x for x, _ in borders[0]}
        self.assertEqual(len(xs), 1, "the border runs along the shared edge")
        names = [n for n, *_ in m.labels]
        self.assertIn("Bigtown", names)
        self.assertIn("Smallville K", names)
        self.assertLess(s["lat"][0], 40.05)
        self.assertGreater(s["lat"][1], 41.95)
        _, entries, _ = mapformat.read_map_list(maplist)
        self.assertEqual([e.name for e in entries], ["HOME.MAP"])
        self.assertAlmostEqual(entries[0].lon_w, 98.0, places=1)

    def test_osm_extract_roads_and_places(self):
        osm = os.path.join(self.d, "area.osm")
        nodes = "".join(f'<node id="{i}" lat="{45 + i * 0.01}" lon="{-93 + i * 0.013}"/>'
                        for i in range(1, 30))
        nodes += ('<node id="100" lat="45.1" lon="-93.1"><tag k="place" v="city"/>'
                  '<tag k="name" v="Metro"/><tag k="population" v="400000"/></node>')
        ways = ('<way id="1">' + "".join(f'<nd ref="{i}"/>' for i in range(1, 15))
                + '<tag k="highway" v="motorway"/></way>'
                + '<way id="2">' + "".join(f'<nd ref="{i}"/>' for i in range(15, 30))
                + '<tag k="waterway" v="river"/></way>')
        open(osm, "w").write('<?xml version="1.0"?><osm version="0.6">'
                             + nodes + ways + "</osm>")
        out = os.path.join(self.d, "OSM.MAP")
        self.assertEqual(self.run_cli("convert", out, "--osm", osm), 0)
        m, _ = mapformat.read_map(out)
        self.assertEqual(sorted({c for c, _ in m.polylines}), [3, 12])
        self.assertEqual([n for n, *_ in m.labels], ["Metro"])

    def test_preview_draws_lines_and_labels(self):
        import preview
        m = mapformat.MapData(41.0, 100.0, 1000)
        m.polylines = [(3, [(0 + 1, 1000), (2000, 1000)])]   # 40 N from 100 W to 98 W
        m.labels = [("Here", 40.0, 98.5, 64), ("Hidden", 40.0, 99.0, 16)]
        scr = preview.Screen()
        seg, lab = preview.draw_map(scr, m, 40.0, 99.0, 64)
        self.assertEqual((seg, lab), (1, 1))
        self.assertEqual(scr.px[175 * 640 + 320], 3, "the 40 N line crosses the centre")
        coarse = preview.Screen()
        self.assertEqual(preview.draw_map(coarse, mapformat.MapData(41, 100, 1), 40, 99, 64),
                         (0, 0), "a map coarser than the range draws no vectors")


@unittest.skipUnless(os.path.exists(os.path.join(DEFAULTS, "MAPLIST.VEX")), "no default maps")
class DefaultMapSet(unittest.TestCase):
    def test_every_map_is_valid_and_the_list_is_ordered(self):
        view, entries, problems = mapformat.read_map_list(os.path.join(DEFAULTS, "MAPLIST.VEX"))
        self.assertEqual(problems, [])
        self.assertLess(len(entries), mapformat.WARN_MAPS)
        self.assertEqual(entries[0].name, "WORLD.MAP")
        ranges = [e.range for e in entries[1:]]
        self.assertEqual(ranges, sorted(ranges, reverse=True), "wide to detailed")
        total = 0
        for e in entries:
            with self.subTest(e.name):
                self.assertTrue(mapformat.is_dos_name(e.name), e.name)
                path = mapformat.map_path(DEFAULTS, e.name)
                problems, s = mapformat.check_map(path)
                self.assertEqual(problems, [])
                self.assertTrue(s["codes"] and set(s["codes"]) <= {3, 6}, s["codes"])
                self.assertGreater(s["labels"], 0)
                total += os.path.getsize(path)
        self.assertLess(total, 4_000_000)

    def test_default_view_is_the_continental_united_states(self):
        view, entries, _ = mapformat.read_map_list(os.path.join(DEFAULTS, "MAPLIST.VEX"))
        lat, lon_w, rng = view
        self.assertTrue(30 < lat < 45 and 85 < lon_w < 105, view)
        self.assertEqual(rng, 2 ** round(math.log2(rng)))
        self.assertEqual(entries[mapformat.select_map(entries, *view)].name, "US.MAP")
        cases = [((31.0, 99.0, 128), "TX.MAP"), ((44.7, 85.5, 64), "MI.MAP"),
                 ((51.0, -10.5, 64), "DEU.MAP"), ((50.0, 85.0, 256), "CA_ON.MAP"),
                 ((0.0, 0.0, 8192), "WORLD.MAP")]
        for v, want in cases:
            with self.subTest(v):
                self.assertEqual(entries[mapformat.select_map(entries, *v)].name, want)


if __name__ == "__main__":
    unittest.main(verbosity=1)
