// errorTrap: the one handler of run-time errors. Start-up installs it; platform operations report
// their faults through it. It retries (serial faults), continues (file faults) or ends the program.
#pragma once

// Handles one error code as the table of codes says; returns unless the code is fatal.
void errorTrap(int code);
