// Which computer this is, for what the settings keep of the one computer it
// holds for: a path the treasurer chose there (common/Settings.h). The
// settings file travels with the program folder (a copy on a stick, a
// laptop handed over, a backup set restored with its program files), so a
// path it names may be another computer's.
#pragma once

#include <string>

// This computer: its machine id (/etc/machine-id, else
// /var/lib/dbus/machine-id, each read only as a regular file of a few
// bytes), else "host " and its host name; empty when neither is known,
// and then nothing kept reads as chosen here. Read once a run.
const std::string& ThisComputer();

// A machine id file's text: its 32 hexadecimal digits in lower case (a
// line end after them allowed); empty for anything else.
std::string MachineIdOf(const std::string& bytes);
