/*
 * Pairs one push onto Qt's override cursor stack with exactly one pop.
 */
#include "ui/WaitCursor.h"

#include <QCursor>
#include <QGuiApplication>

namespace Halvek::Invoicer {

WaitCursor::WaitCursor()
{
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
}

WaitCursor::~WaitCursor()
{
    end();
}

void WaitCursor::end()
{
    // After an early end(), the destructor's second restore would pop another holder's cursor.
    if (!m_shown)
        return;
    m_shown = false;
    QGuiApplication::restoreOverrideCursor();
}

} // namespace Halvek::Invoicer
