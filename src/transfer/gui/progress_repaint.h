// The downloads' "repaint the window at once" after a report.
#pragma once

namespace pw {

class CBrantorDlg;

// Paints the progress bar and the status bar now, the parts of the window
// a download's report changes.
void RepaintProgress(CBrantorDlg& window);

}  // namespace pw
