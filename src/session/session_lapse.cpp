#include "session/session_lapse.h"

#include "orders/resync.h"
#include "pages/page_addresses.h"
#include "text/gbk_texts.h"

namespace tesmira {
namespace {

constexpr int interruptionBalloonMs = 10000;

// True when this call interrupted a running session; once per interruption.
bool interrupt(Program& program, std::string_view balloonText) {
    RecoveryState& recovery = program.state.recovery;
    if (program.state.accountName.empty() || recovery.sessionInterrupted) {
        return false;
    }
    recovery.sessionInterrupted = true;
    program.controls.trayIcon.showBalloon(program.state.accountName, balloonText,
                                          interruptionBalloonMs);
    return true;
}

}  // namespace

void sessionLapsed(Program& program) {
    // The seller logs in again in the pane; the home page leads there, and
    // back to the lists once the login is done.
    if (interrupt(program, gbk::sessionLapsedBalloonText) &&
        !isLoginPage(program.hosts, program.controls.loginBrowser.address())) {
        program.controls.loginBrowser.navigate("https://" + program.hosts.homeHost +
                                               "/my_taobao.htm");
    }
}

void verificationAsked(Program& program) {
    interrupt(program, gbk::enterVerificationCodeText);
}

void sessionResumed(Program& program) {
    RecoveryState& recovery = program.state.recovery;
    if (!recovery.sessionInterrupted) {
        return;
    }
    recovery.sessionInterrupted = false;
    resyncSoon(program);
}

bool sessionInterrupted(const Program& program) {
    return program.state.recovery.sessionInterrupted;
}

}  // namespace tesmira
