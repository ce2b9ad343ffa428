// The keyboard command dispatcher: one key per main-loop pass, looked up in the plain-key and the
// extended-key tables; several keys open one-line menus whose items are chosen by first letter.
#pragma once

#include <string>

// Reads at most one key and acts on it; returns at once when none waits. Called every pass.
void keyHandler();
// Acts on one key already read (upper-cased by the caller); used by keyHandler and tests.
void dispatchKey(const std::string& key);
// The quit question (Q, or closing the window): Q ends the program, anything else resumes.
void quitCommand();
