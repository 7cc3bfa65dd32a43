#include "app/commands.h"

#include <QMdiArea>

#include "app/about_box.h"
#include "app/main_window.h"

namespace voran {

void ConnectCommands(MDIForm1& main) {
    main.setCommandHandler(QStringLiteral("mnuFileExit"), [&main] { main.close(); });
    main.setCommandHandler(QStringLiteral("MnuWinCascade"),
                           [&main] { main.mdiArea()->cascadeSubWindows(); });
    main.setCommandHandler(QStringLiteral("MnuWinTile"), [&main] { main.tileHorizontally(); });
    main.setCommandHandler(QStringLiteral("MnuWinArrangeIcons"), [&main] { main.arrangeIcons(); });
    main.setWindowFactory(QStringLiteral("Frmabout"), [&main] { return new Frmabout(&main); });
}

} // namespace voran
