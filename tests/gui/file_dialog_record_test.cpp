#include "app/gui/file_dialog_record.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include "app/gui/qt_translations.h"

namespace qs::test {
namespace {

// The tables give filters as description|patterns pairs; the dialog must not show them raw.
TEST(FileDialogRecordTest, TableFiltersBecomeWhatTheDialogShows) {
  struct Case {
    const char* table;
    const char* shown;
  };
  const Case cases[] = {
      {"脚本文件(*.txt)|*.txt", "脚本文件 (*.txt)"},
      {"位图 (*.bmp)|*.bmp|所有文件(*.*)|*.*", "位图 (*.bmp);;所有文件 (*.*)"},
      {"文本|*.txt;*.ini", "文本 (*.txt;*.ini)"},
      {"*.txt", "*.txt"},
      {"|*.txt", "*.txt"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FileDialogRecord::DialogFilter(QString::fromUtf8(c.table)), QString::fromUtf8(c.shown)) << c.table;
  }
}

// The program is Chinese whatever the desktop's language: Qt's own texts (the file dialog's
// "Look in", "Cancel") come in Chinese too.
TEST(QtTranslationsTest, QtsOwnDialogTextsAreChinese) {
  ASSERT_TRUE(InstallChineseQtTranslations(*QCoreApplication::instance()));
  EXPECT_NE(QCoreApplication::translate("QFileDialog", "Look in:"), QStringLiteral("Look in:"));
  EXPECT_NE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancel"));
}

}  // namespace
}  // namespace qs::test
