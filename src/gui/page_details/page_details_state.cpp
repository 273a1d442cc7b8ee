// SPDX-License-Identifier: GPL-3.0-or-later
// What recovery keeps of the page details window, and how it is put back.

#include "gui/page_details/page_details_window.h"

namespace pw {

void PageDetailsWindow::setModified(bool modified) {
    if (modified_ == modified)
        return;
    modified_ = modified;
    Q_EMIT changed();
}

PageDetailsState PageDetailsWindow::state() const {
    return {pageDetails(), currentFile_, fileExtra_, modified_};
}

void PageDetailsWindow::restoreState(const PageDetailsState& state) {
    setPageDetails(state.details);
    setCurrentFile(state.fileName, state.extra);
    // Filling the boxes counted as an edit; the recovered flag decides.
    setModified(state.modified);
}

} // namespace pw
