#include "ui/support/program_icon.h"

// The resource lives in a static library, so it is registered by hand before first use.
static void InitProgramResources() { Q_INIT_RESOURCE(lexarion); }

namespace lexarion {

QIcon ProgramIcon() {
  static const bool registered = (InitProgramResources(), true);
  (void)registered;
  return QIcon(QStringLiteral(":/lexarion/lexarion.svg"));
}

} // namespace lexarion
