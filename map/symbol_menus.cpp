// The symbol menus, the symbol chart and the J key's restriction. Each menu maps its keys, position
// by position, to codes; a key may open the next menu instead. No state of its own.
#include "map/symbol_menus.h"

#include <string_view>

#include "base/app_state.h"
#include "base/screen_frame.h"
#include "map/map_list.h"
#include "map/map_view.h"
#include "map/symbols.h"
#include "packets/list_screens.h"
#include "platform/console.h"

namespace {

enum class MenuId { Top, Structures, Objects, Mobiles, Vehicles, Letters, Packet, Weather, Storms, None };

struct SymbolMenu {
  std::string_view text;
  std::string_view keys;
  std::string_view codes;
  // Keys that open another menu, with the menu they open.
  std::string_view subKeys;
  MenuId sub[3];
};

constexpr SymbolMenu kMenus[] = {
    {"SYMBOLS:  DF, Fire, Latest, Mobiles, Objects, Packet, Structures, WX", "DFLMOPSW",
     "\\:L.....", "MOPSW", {}},
    {"STRUCTURES:  Ant, FireDept, Hospital, QTH, School, VorTac, Yagi@QTH", "AFHQSVY", "rdh-KVy",
     "", {}},
    {"OBJECTs: 0-9, Area, Bars, Circle, Dot, Hump, IOTA, J, Kross, Quake, U, X, Z",
     "0123456789ABCDHIJKQUXZ", "0123456789l!o/)i,+Qu.z", "", {}},
    {"MOBILES:  Air Balloon Helo biKe Orbiting Pwrboat Rail Sail Vehicls...", "ABHKOPRSV",
     "'OXbSs=Y.", "V", {MenuId::Vehicles}},
    {"VEHICLES:  Amblnce, Bus, Car, Firetrk, Jeep, LETTERS..., RV, Truck, Van", "ABCFJLRTV",
     "aU>fj.Rkv", "L", {MenuId::Letters}},
    {"SELECT VEHICLE LETTER between A - J", "ABCDEFGHIJ", "ABCDEFGHIJ", "", {}},
    {"PACKET TYPES:  BBS, Digi, Gate, Mbox, Node, Portable, QTH, TcpIp, dXcluster", "BDGMNPQTX",
     "[#&]x;-}%", "", {}},
    {"WEATHER: Cloudy slEEt Fog snOw PrtlyCdy Rain Storms... $unny Wx-rept", "CEFOPRS$W",
     "(e{*p\".$_", "S", {MenuId::Storms}},
    {"STORMS:  Advisry, Emrgncy, Floods, Gale, Hurricane, torNado, Quake, Tstorm", "AEFGHNQT",
     "<!wg@tQT", "", {}},
};

// The menus the top menu's keys M, O, P, S and W open.
MenuId topSubmenu(char key) {
  switch (key) {
    case 'M': return MenuId::Mobiles;
    case 'O': return MenuId::Objects;
    case 'P': return MenuId::Packet;
    case 'S': return MenuId::Structures;
    case 'W': return MenuId::Weather;
    default: return MenuId::None;
  }
}

}  // namespace

std::string chooseSymbol() {
  MenuId id = MenuId::Top;
  for (;;) {
    const SymbolMenu& menu = kMenus[static_cast<int>(id)];
    const std::string answer = menuPrompt(menu.text);
    if (answer.empty()) return "";
    const char key = answer[0];
    const size_t at = menu.keys.find(key);
    if (at == std::string_view::npos) return "";
    const size_t sub = menu.subKeys.find(key);
    if (sub != std::string_view::npos) {
      id = id == MenuId::Top ? topSubmenu(key) : menu.sub[sub];
      continue;
    }
    return std::string(1, menu.codes[at]);
  }
}

void showSymbolChart() {
  clearScreen();
  app.currentScreen = "SYMBOLS";
  printAt(1, 1, "ASCII ORDER OF ");
  printAt(2, 1, "VEXA  SYMBOLS: ");
  const float vs = app.verticalScale;
  for (int c = 32; c <= 126; ++c) {
    const int x = ((50 * c - 1500) % 550) + 30;
    const int y = static_cast<int>(30 * vs + vs * (3 * c - 90));
    if (c == 'l') {
      // The area object needs a second corner: a small yellow outline stands for it.
      drawSymbol('l', static_cast<float>(y - 6), static_cast<float>(x - 8), x + 8, y + 6, 144);
    } else {
      drawSymbol(static_cast<char>(c), 0, 0, x, y, 14);
    }
  }
}

void justSymbolsKey() {
  const std::string code = chooseSymbol();
  if (code.empty()) return;
  setDisplayRestriction(code[0]);
  app.lastKey = "J";  // the menus took the key; the plot skips old reports while J runs
  if (code == "L") {
    selectMap();
  } else {
    showSymbolScreen(code[0]);
  }
}
