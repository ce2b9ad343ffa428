// The one-line menus of the key handler (FILE, INPUTS, MAP, PLOTS, OPERATIONS, WX, CONTROLS, SETUP
// and their submenus): each is a prompt text and a table of first letters and actions.
#pragma once

#include <span>
#include <string>
#include <string_view>

struct MenuItem {
  char letter;
  void (*action)();
};

struct Menu {
  std::string_view name;    // FILE, INPUTS, ... (for tests and help)
  std::string_view prompt;  // shown by menuPrompt on row 25
  std::span<const MenuItem> items;
};

// Shows the menu and runs the item of the answer's first letter. Returns the answer ("" for Enter,
// the time-out or nothing typed); an answer that matches no item does nothing.
std::string runMenu(const Menu& menu);

// Every menu, for the help screens and the table tests.
std::span<const Menu> allMenus();
const Menu* findMenu(std::string_view name);

// The menus opened by keys.
void fileMenu();        // F
void inputsMenu();      // I
void mapMenu();         // M
void operationsMenu();  // O
void wxMenu();          // W
void controlsMenu();    // C
void setupMenu();       // Alt-S
