#include "command_target.h"

void CCmdUI::Enable(bool on)
{
    m_enabled = on;
    m_enableSet = true;
}

bool CCmdTarget::OnCmdMsg(int, CommandCode, CCmdUI*)
{
    return false;
}

namespace {
bool offer(std::span<CCmdTarget* const> route, int id, CommandCode code, CCmdUI* ui)
{
    for (CCmdTarget* target : route) {
        if (target && target->OnCmdMsg(id, code, ui))
            return true;
    }
    return false;
}
} // namespace

bool runCommand(std::span<CCmdTarget* const> route, int id)
{
    return offer(route, id, CommandCode::run, nullptr);
}

CCmdUI updateCommand(std::span<CCmdTarget* const> route, int id)
{
    CCmdUI ui(id);
    offer(route, id, CommandCode::update, &ui);
    if (!ui.enableSet())
        ui.Enable(offer(route, id, CommandCode::probe, nullptr));
    return ui;
}
