#pragma once

#include <QString>
#include <memory>

#include "gui/resource_open_probes.h"

class QWidget;

namespace qs::test {

// A page whose pictures are all red and each come from somewhere a downloaded page must never
// read: a picture file by its path and by a file: address, a FIFO (whose open would hang), a
// data: address, and `remote_picture` (a web address). The files lie in a folder of their own,
// watched for any open.
class HostilePictures {
 public:
  HostilePictures(const QString& folder, const QString& remote_picture);

  QString Page() const { return page_; }
  bool Ready() const { return watch_->Watching() && fifo_->Made(); }
  // What the page made anyone open so far: names of files in the folder, "the FIFO".
  std::vector<std::string> Opened();

 private:
  QString page_;
  std::unique_ptr<FolderOpenWatch> watch_;
  std::unique_ptr<FifoTrap> fifo_;
};

// How many pixels of the widget's picture are pure red.
int RedPixels(QWidget& widget);

}  // namespace qs::test
