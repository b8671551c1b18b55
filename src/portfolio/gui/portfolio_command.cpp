/*
 * Runs the two dialogs in turn on one PortfolioSelection, which the first fills and the second
 * refers to, so it is declared before both.
 */
#include "portfolio/gui/portfolio_command.h"

#include "app/gui/command_host.h"
#include "platform/gui/window_stacking.h"
#include "portfolio/gui/manager_dialog.h"
#include "portfolio/gui/selection_dialog.h"
#include "portfolio/wipe_secret.h"

namespace pw {

void PortfolioCommand::OnPortfolio() {
  PortfolioSelection selection;
  // Both dialogs without a parent window, kept above the main window.
  CDepSel select(selection, window_.services(), lastPortfolio_);
  KeepAbove(select, *window_.dialogParent());
  if (select.exec() == QDialog::Accepted) {
    // Stored before the manager runs, so the name is offered again even if opening fails.
    lastPortfolio_ = selection.portfolioPath;
    CDepRun manager(selection, window_.workspace().workDir, window_.services());
    KeepAbove(manager, *window_.dialogParent());
    manager.exec();
  }
  // Outside the if, so a cancelled selection is wiped too.
  WipeSecret(selection.password);
}

}  // namespace pw
