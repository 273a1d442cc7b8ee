#pragma once

#include <QString>

namespace pw {

// Where an insert dialog puts its fragment: in place of the selection, or at the caret when
// nothing is selected; the caret then stands after the inserted text. Text uses CR LF.
class InsertTarget {
public:
    virtual ~InsertTarget() = default;
    virtual void replaceSelection(const QString& text) = 0;
};

} // namespace pw
