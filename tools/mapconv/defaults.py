"""The default map set: a world map, one map per continent, the United States and each
state, Canada and each province and territory, and the countries of Europe, made from
Natural Earth's admin-1 polygons (qgis-common's world_map.gpkg), with town labels from
the US Census gazetteer (weather-util-data) and tzdata's zone.tab, and lake shores
from GSHHG (gmt-gshhg-low).

Used by mapconv.py defaults; writes MAPLIST.VEX and MAPS/ into the output folder.
"""

import os
import time

import build
import geometry
import labels as labelmod
import mapformat
import sources

HERE = os.path.dirname(os.path.abspath(__file__))

# Default view: the continental United States at range 1024 (lat N+, lon W+, miles).
DEFAULT_VIEW = (39.0, 96.0, 1024)

# Continents: file, title, box (west, south, east, north; east may pass 180).
CONTINENTS = [
    ("NAMERICA.MAP", "North America", (-170, 7, -50, 75)),
    ("SAMERICA.MAP", "South America", (-82, -56, -34, 13)),
    ("EUROPE.MAP", "Europe", (-25, 34, 45, 71)),
    ("AFRICA.MAP", "Africa", (-18, -35, 52, 38)),
    ("ASIA.MAP", "Asia", (25, -11, 190, 78)),
    ("OCEANIA.MAP", "Oceania", (110, -48, 180, 0)),
    ("ANTARCT.MAP", "Antarctica", (-180, -90, 180, -60)),
]

US_STATES = {
    "AL": "Alabama", "AK": "Alaska", "AZ": "Arizona", "AR": "Arkansas", "CA": "California",
    "CO": "Colorado", "CT": "Connecticut", "DE": "Delaware", "FL": "Florida", "GA": "Georgia",
    "HI": "Hawaii", "ID": "Idaho", "IL": "Illinois", "IN": "Indiana", "IA": "Iowa",
    "KS": "Kansas", "KY": "Kentucky", "LA": "Louisiana", "ME": "Maine", "MD": "Maryland",
    "MA": "Massachusetts", "MI": "Michigan", "MN": "Minnesota", "MS": "Mississippi",
    "MO": "Missouri", "MT": "Montana", "NE": "Nebraska", "NV": "Nevada",
    "NH": "New Hampshire", "NJ": "New Jersey", "NM": "New Mexico", "NY": "New York",
    "NC": "North Carolina", "ND": "North Dakota", "OH": "Ohio", "OK": "Oklahoma",
    "OR": "Oregon", "PA": "Pennsylvania", "RI": "Rhode Island", "SC": "South Carolina",
    "SD": "South Dakota", "TN": "Tennessee", "TX": "Texas", "UT": "Utah", "VT": "Vermont",
    "VA": "Virginia", "WA": "Washington", "WV": "West Virginia", "WI": "Wisconsin",
    "WY": "Wyoming",
}
# Boxes that replace a polygon's own extent (far-off islands would make the map too wide).
BOX_OVERRIDE = {
    "HI": (-160.6, 18.8, -154.7, 22.4),
    "AK": (-179.5, 51.0, -129.5, 71.6),
    "FRA": (-5.2, 41.3, 9.6, 51.1),
    "NOR": (4.5, 57.9, 31.2, 71.2),
    "PRT": (-9.6, 36.9, -6.1, 42.2),
    "ESP": (-9.4, 35.9, 4.4, 43.8),
    "NLD": (3.3, 50.7, 7.3, 53.6),
    "RUS": (27.0, 41.1, 60.0, 70.0),
    "GBR": (-8.7, 49.8, 1.8, 60.9),
    "DNK": (8.0, 54.5, 15.2, 57.8),
    "GRC": (19.3, 34.8, 28.3, 41.8),
    "ITA": (6.6, 36.6, 18.6, 47.1),
    "CA_NU": (-121.0, 51.6, -61.0, 83.2),
    "CA_NT": (-136.5, 60.0, -101.9, 78.8),
}

CA_PROVINCES = {
    "AB": "Alberta", "BC": "British Columbia", "MB": "Manitoba", "NB": "New Brunswick",
    "NL": "Newfoundland and Labrador", "NS": "Nova Scotia", "NT": "Northwest Territories",
    "NU": "Nunavut", "ON": "Ontario", "PE": "Prince Edward Island", "QC": "Québec",
    "SK": "Saskatchewan", "YT": "Yukon",
}

# Countries of Europe (Natural Earth adm0_a3): file name is the code plus .MAP.
EUROPE = ["ALB", "AND", "AUT", "BLR", "BEL", "BIH", "BGR", "HRV", "CYP", "CZE", "DNK",
          "EST", "FIN", "FRA", "DEU", "GRC", "HUN", "ISL", "IRL", "ITA", "KOS", "LVA",
          "LIE", "LTU", "LUX", "MLT", "MDA", "MNE", "NLD", "MKD", "NOR", "POL", "PRT",
          "ROU", "RUS", "SMR", "SRB", "SVK", "SVN", "ESP", "SWE", "CHE", "UKR", "GBR"]
TITLES = {"KOS": "Kosovo", "BIH": "Bosnia and Herzegovina", "MKD": "North Macedonia"}
ADMIN1_LIMIT = 30   # draw a country's own provinces when it has at most this many
LAKE_MIN_KM2 = 300  # lakes of GSHHG drawn from this size on

NAME_OVERRIDES = {
    "Massachusetts": "Mass.", "New Hampshire": "N. Hampshire", "West Virginia": "W. Virginia",
    "North Carolina": "N. Carolina", "South Carolina": "S. Carolina",
    "District of Columbia": "D.C.", "British Columbia": "Brit. Col.",
    "Newfoundland and Labrador": "Newfoundland", "Northwest Territories": "N.W.T.",
    "Prince Edward Island": "P.E.I.", "New Brunswick": "N. Brunswick",
    "United States of America": "U.S.A.", "United Kingdom": "U.K.",
    "Dem. Rep. Congo": "D.R. Congo", "Central African Rep.": "C.A.R.",
    "United Arab Emirates": "U.A.E.", "Papua New Guinea": "Papua N.G.",
    "Bosnia and Herz.": "Bosnia-Herz.", "Trinidad and Tobago": "Trinidad",
    "Fr. S. Antarctic Lands": "Fr. S. Antarc", "Br. Indian Ocean Ter.": "Br. Ind. Oc.",
    "Liechtenstein": "Liechtenst.", "Turks and Caicos Is.": "Turks Caicos",
    "Antigua and Barb.": "Antigua", "St. Vin. and Gren.": "St. Vincent",
    "St. Kitts and Nevis": "St. Kitts", "St. Pierre and Miquelon": "St. Pierre",
    "Heard I. and McDonald Is.": "Heard I.", "Wallis and Futuna Is.": "Wallis",
    "S. Geo. and the Is.": "S. Georgia", "Mecklenburg-Vorpommern": "Mecklenburg",
    "Nordrhein-Westfalen": "Nordrhein-W.", "Niedersachsen": "Niedersachs.",
    "Schleswig-Holstein": "Schleswig-H.",
    "Baden-Württemberg": "Baden-Wurtt.", "Sachsen-Anhalt": "Sachsen-Anh.",
    "Rheinland-Pfalz": "Rheinland-Pf",
}


# The main town of countries whose first zone in zone.tab is not their largest town.
MAIN_ZONE = {"RU": "Moscow", "CA": "Toronto", "AU": "Sydney", "BR": "Sao Paulo",
             "MX": "Mexico City", "AR": "Buenos Aires", "KZ": "Almaty", "ID": "Jakarta",
             "CD": "Kinshasa", "ES": "Madrid", "PT": "Lisbon", "CL": "Santiago",
             "EC": "Guayaquil", "UA": "Kyiv", "DE": "Berlin", "CN": "Shanghai",
             "MN": "Ulaanbaatar", "GL": "Nuuk", "NZ": "Auckland", "KI": "Tarawa",
             "PF": "Tahiti", "PG": "Port Moresby", "UZ": "Tashkent", "MY": "Kuala Lumpur",
             "FM": "Pohnpei", "CY": "Nicosia", "PS": "Gaza", "EH": "El Aaiun",
             "MH": "Majuro", "DK": "Copenhagen", "NO": "Oslo", "FR": "Paris",
             "GB": "London", "IT": "Rome", "NL": "Amsterdam"}


class Sources:
    """Everything the default set is made of, read once."""

    def __init__(self, gpkg, places_gz, zctas_gz, zone_tab, ranking, lakes_nc=None):
        started = time.time()
        self.feats = []
        self.admin1 = []
        self.feat_names = {}
        for i, (a, g) in enumerate(sources.read_features(gpkg + ":states_provinces")):
            self.feats.append(((a["adm0_a3"], i), sources._parts(g, "area")))
            self.feat_names[i] = a["name"]
        for r in sources.region_labels(gpkg + ":states_provinces", "name",
                                       extra=("adm0_a3", "iso_a2", "fips")):
            self.admin1.append(r)
        self.countries = sources.region_labels(gpkg + ":countries", "NAME",
                                               extra=("ISO_A3", "iso_a2"))
        self.network = geometry.polygon_network(self.feats, _classify)
        self._lines = {}
        self.count_admin1 = {}
        for (adm0, _), _r in self.feats:
            self.count_admin1[adm0] = self.count_admin1.get(adm0, 0) + 1
        self.bounds = {}
        for (adm0, i), rings in self.feats:
            self.bounds[i] = _rings_box(rings)
        places = sources.load_gazetteer(places_gz, zctas_gz)
        ranking = sources.load_city_ranking(ranking)
        self.us_towns = sources.ranked_us_places(places, ranking)
        for t in self.us_towns:
            t["upto"] = _us_upto(t["rank"], len(ranking))
            t["top"] = t["rank"] < 50
        # zone towns: each country's first (most populous) zone, bigger countries first
        size = {c.get("iso_a2"): c["area"] for c in self.countries}
        zones = [z for z in sources.load_zone_towns(zone_tab) if z["country"] != "US"]
        for z in zones:
            if z["country"] in MAIN_ZONE:
                z["rank"] = 0 if z["name"] == MAIN_ZONE[z["country"]] else 1
        firsts = sorted((z for z in zones if z["rank"] == 0),
                        key=lambda z: -size.get(z["country"], 0.0))
        for i, z in enumerate(firsts):
            z["rank"] = 20 + 2 * i
            z["upto"] = 1e9 if i < 40 else 2048
            z["top"] = True
        for z in zones:
            if z not in firsts:
                z["rank"] = 400
                z["upto"] = 512
        self.zone_towns = zones
        self.lakes = sources.gshhg_lakes(lakes_nc, LAKE_MIN_KM2) if lakes_nc else []
        self.load_seconds = time.time() - started

    def lines(self, admin1_of=(), lake_km2=None):
        """Coastlines and country borders, plus the province borders of admin1_of and the
        shores of lakes of at least lake_km2."""
        lake_km2 = max(lake_km2 or 0.0, LAKE_MIN_KM2)
        key = (tuple(sorted(admin1_of)), lake_km2)
        if key not in self._lines:
            out = []
            for code, tag, pts in self.network:
                if tag in ("coast", "C") or (isinstance(tag, tuple) and tag[1] in key[0]):
                    out.append((code, 0, pts))
            out += [(mapformat.CODE_COAST, 0, p) for a, p in self.lakes if a >= lake_km2]
            self._lines[key] = geometry.merge_lines(out)
        return self._lines[key]

    def box_of(self, pred):
        boxes = [self.bounds[i] for (adm0, i), _ in self.feats if pred(adm0, i)]
        return (min(b[0] for b in boxes), min(b[1] for b in boxes),
                max(b[2] for b in boxes), max(b[3] for b in boxes))


def _rings_box(rings):
    xs = [p[0] for r in rings for p in r]
    ys = [p[1] for r in rings for p in r]
    return (min(xs), min(ys), max(xs), max(ys))


def _classify(owners, a, b):
    if len(owners) == 1:
        if (abs(a[0]) >= 179.89 and abs(b[0]) >= 179.89) or (a[1] <= -89.89 and b[1] <= -89.89):
            return None     # the cut along the 180th meridian and the south pole
        return (mapformat.CODE_COAST, "coast")
    if len(set(owners)) == 1:
        return None
    if len({o[0] for o in owners}) > 1:
        return (mapformat.CODE_BORDER, "C")
    return (mapformat.CODE_BORDER, ("A", owners[0][0]))


def _areas(recs, min_area=0.0):
    out = []
    for r in recs:
        if r["area"] >= min_area:
            out.append({"name": labelmod.short_name(r["name"], NAME_OVERRIDES),
                        "lat": r["lat"], "lon": r["lon"], "area": r["area"]})
    return out


def _towns(recs, limit=None):
    out = []
    for r in recs[:limit]:
        out.append({"name": labelmod.short_name(r["name"], NAME_OVERRIDES),
                    "lat": r["lat"], "lon": r["lon"], "rank": r["rank"],
                    "upto": r.get("upto", 1e9), "top": r.get("top", False)})
    return out


def _us_upto(rank, ranked):
    """Widest range for a US town label: the big cities anywhere, the ranked ones from
    regional ranges on, the other gazetteer places only on close views."""
    if rank < 50:
        return 1e9
    if rank < 300:
        return 1024
    if rank < ranked:
        return 512
    return 64


def catalogue(src):
    """The maps of the default set in map list order (wide to detailed):
    dicts with file, title, centre, range, admin1 (countries whose provinces are drawn),
    label kinds and an optional window."""
    maps = [{"file": "WORLD.MAP", "title": "World", "lat": 0.0, "lon": 0.0, "range": 5400.0,
             "window": (-180.0, -90.0, 180.0, 90.0), "top": 8192.0, "admin1": (),
             "areas": "countries", "towns": "zones"}]
    for f, title, box in CONTINENTS:
        lat, lon, rng = build.entry_range(*box)
        maps.append({"file": f, "title": title, "lat": lat, "lon": lon, "range": rng,
                     "admin1": (), "areas": "countries", "towns": "zones+us"})
    lat, lon, rng = build.entry_range(-124.8, 24.4, -66.9, 49.4)
    maps.append({"file": "US.MAP", "title": "United States", "lat": lat, "lon": lon,
                 "range": rng, "admin1": ("USA", "CAN"), "areas": "admin1",
                 "towns": "us+zones"})
    box = src.box_of(lambda a, i: a == "CAN")
    lat, lon, rng = build.entry_range(box[0], 41.7, box[2], 75.0)
    maps.append({"file": "CANADA.MAP", "title": "Canada", "lat": lat, "lon": lon,
                 "range": rng, "admin1": ("CAN",), "areas": "admin1",
                 "towns": "zones+us"})
    name_of = src.feat_names
    for code, full in US_STATES.items():
        box = BOX_OVERRIDE.get(code) or src.box_of(
            lambda a, i: a == "USA" and name_of[i] == full)
        lat, lon, rng = build.entry_range(*box)
        maps.append({"file": f"{code}.MAP", "title": full, "lat": lat, "lon": lon,
                     "range": rng, "admin1": ("USA", "CAN", "MEX"), "areas": "admin1",
                     "towns": "us+zones"})
    for code, full in CA_PROVINCES.items():
        box = BOX_OVERRIDE.get("CA_" + code) or src.box_of(
            lambda a, i: a == "CAN" and name_of[i] == full)
        lat, lon, rng = build.entry_range(*box)
        maps.append({"file": f"CA_{code}.MAP", "title": full, "lat": lat, "lon": lon,
                     "range": rng, "admin1": ("USA", "CAN"), "areas": "admin1",
                     "towns": "zones+us"})
    for adm0 in EUROPE:
        box = BOX_OVERRIDE.get(adm0) or src.box_of(lambda a, i: a == adm0)
        lat, lon, rng = build.entry_range(*box)
        title = TITLES.get(adm0) or next(
            (c["name"] for c in src.countries if c.get("ISO_A3") == adm0), adm0)
        own = (adm0,) if src.count_admin1.get(adm0, 0) <= ADMIN1_LIMIT else ()
        maps.append({"file": f"{adm0}.MAP", "title": title, "lat": lat, "lon": lon,
                     "range": rng, "admin1": own, "areas": "countries+own",
                     "towns": "zones"})
    # wide to detailed: the program draws the last entry that fits the view
    head, rest = maps[:1], sorted(maps[1:], key=lambda m: -m["range"])
    return head + rest


def label_candidates(src, spec):
    areas = []
    kinds = spec["areas"]
    if kinds.startswith("countries"):
        areas += _areas(src.countries)
        if kinds.endswith("+own") and spec["admin1"]:
            areas += _areas([r for r in src.admin1 if r["adm0_a3"] in spec["admin1"]])
    elif kinds == "admin1":
        areas += _areas([r for r in src.admin1 if r["adm0_a3"] in spec["admin1"]])
        areas += _areas([c for c in src.countries
                         if c.get("ISO_A3") not in ("USA", "CAN", "MEX")])
    towns = []
    if "zones" in spec["towns"]:
        towns += _towns(src.zone_towns)
    if "us" in spec["towns"]:
        limit = 60 if spec["towns"].startswith("zones") else None
        towns += _towns(src.us_towns, limit=limit)
    # areas come before the main towns when they fill 1 % of the screen at the map's
    # widest range (all of them on the world and continent maps)
    big = 0.0
    if kinds == "admin1" or kinds.endswith("+own"):
        top = spec.get("top") or build.top_range(spec["range"])
        big = labelmod.screen_share_area(0.01, top)
    return labelmod.merge_priority(areas, towns, big)


def make_all(src, out_dir, only=None, log=print):
    """Writes every map and the map list; returns the list of (spec, info)."""
    os.makedirs(os.path.join(out_dir, "MAPS"), exist_ok=True)
    specs = catalogue(src)
    results = []
    for spec in specs:
        if only and spec["file"] not in only:
            continue
        started = time.time()
        cands = label_candidates(src, spec)
        lines = src.lines(spec["admin1"], (spec["range"] / 15.0) ** 2)
        m, info = build.build_map(spec["lat"], spec["lon"], spec["range"], lines, cands,
                                  window=spec.get("window"), top=spec.get("top"),
                                  title=spec["title"])
        path = os.path.join(out_dir, "MAPS", spec["file"])
        mapformat.write_map(path, m, spec["title"])
        info["seconds"] = time.time() - started
        info["bytes"] = os.path.getsize(path)
        results.append((spec, info))
        log(f"{spec['file']:13s} {spec['title'][:22]:22s} range {spec['range']:7.1f}  "
            f"{info['records']:4d} rec  {info['labels']:2d} lab  units {info['units']:g}  "
            f"tol {info['tolerance_deg']:.4f}  {info['bytes'] // 1024} KB  "
            f"{info['seconds']:.1f} s")
    if not only:
        entries = [mapformat.MapListEntry(s["file"], s["lat"], -s["lon"], s["range"],
                                          s["title"]) for s in specs]
        notes = [
            "VEXA default map list, made by tools/mapconv from Natural Earth (public domain).",
            "Lines 1-3: the view at start-up, here the continental United States.",
            "Each map line: file in MAPS, centre latitude (N+), centre longitude (W+),",
            "range (half the height of the map in minutes of latitude), a note.",
            "Maps run from wide to detailed: the last map that fits the view is drawn.",
        ]
        mapformat.write_map_list(os.path.join(out_dir, "MAPLIST.VEX"), DEFAULT_VIEW,
                                 entries, notes)
    return results
