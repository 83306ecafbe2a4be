#pragma once

namespace Halvek::Invoicer {

// The wait cursor over the whole application while a long command runs: shown when made, taken
// back when ended or destroyed, so no return path leaves it behind.
class WaitCursor
{
public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

    // Takes the cursor back before the command's end, for a message shown after the work.
    void end();

private:
    bool m_shown = true;
};

} // namespace Halvek::Invoicer
