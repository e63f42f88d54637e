#pragma once

class QCoreApplication;

namespace qs {

// Installs Qt's own Chinese translations (its dialogs and standard buttons) in the
// application, whatever the desktop's language: the program speaks Chinese throughout. False
// when the set-up did not install them; Qt then keeps its English texts.
bool InstallChineseQtTranslations(QCoreApplication& app);

}  // namespace qs
