#pragma once
// The program's icon, drawn from the SVG built into the program.

#include <QIcon>

namespace lexarion {

QIcon ProgramIcon();

} // namespace lexarion
