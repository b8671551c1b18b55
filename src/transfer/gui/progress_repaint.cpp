#include "transfer/gui/progress_repaint.h"

#include <QProgressBar>

#include "app/gui/main_window.h"
#include "app/gui/status_bar.h"

namespace pw {

void RepaintProgress(CBrantorDlg& window) {
  // Not the whole window: painting all of it costs more than fetching the
  // page it reports on.
  window.progressBar()->repaint();
  window.statusBar()->repaint();
}

}  // namespace pw
