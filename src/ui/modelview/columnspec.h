#pragma once

#include <QColor>
#include <QString>
#include <Qt>

#include "study/spacegrids.h"

namespace dravin {

// One grid column: the field it shows, its title, its share of the grid width and its look.
struct ColumnSpec {
    using Look = GridColumn::Look;
    const char* field;
    QString title;
    double share;
    bool readOnly = false;
    Look look = Look::Normal;
    bool centred = true;
    bool titleLeft = false;

    // A column of the main window's grids.
    static ColumnSpec of(const GridColumn& c) {
        return {c.field,    QString::fromUtf8(c.title), c.share, c.readOnly, c.look, c.centred,
                c.titleLeft};
    }

    QColor background() const {
        switch (look) {
            case Look::Coefficient:
                return QColor(255, 255, 225);
            case Look::Result:
                return QColor(255, 255, 244);
            case Look::Normal:
                break;
        }
        return {};
    }
};

}  // namespace dravin
