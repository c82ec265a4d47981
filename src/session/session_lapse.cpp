#include "session/session_lapse.h"

#include "orders/resync.h"
#include "pages/page_addresses.h"
#include "shell/activity_line.h"
#include "text/gbk_texts.h"

namespace tesmira {
namespace {

constexpr int interruptionBalloonMs = 10000;

// True when this call interrupted a running session; once per interruption.
bool interrupt(Program& program, bool verification, std::string_view balloonText,
               std::string_view why) {
    RecoveryState& recovery = program.state.recovery;
    if (program.state.accountName.empty() || recovery.sessionInterrupted) {
        return false;
    }
    recovery.sessionInterrupted = true;
    program.state.activity.verificationAsked = verification;
    showActivity(program);
    program.controls.log.warning(why);
    program.controls.trayIcon.showBalloon(program.state.accountName, balloonText,
                                          interruptionBalloonMs);
    return true;
}

}  // namespace

void sessionLapsed(Program& program) {
    // The seller logs in again in the pane; the home page leads there, and
    // back to the lists once the login is done.
    if (interrupt(program, false, gbk::sessionLapsedBalloonText,
                  "session lapsed: the marketplace answers with its login page; "
                  "automatic ratings wait for the seller's login") &&
        !isLoginPage(program.hosts, program.controls.loginBrowser.address())) {
        program.controls.loginBrowser.navigate("https://" + program.hosts.homeHost +
                                               "/my_taobao.htm");
    }
}

void verificationAsked(Program& program) {
    interrupt(program, true, gbk::enterVerificationCodeText,
              "the marketplace asks for a verification code; automatic ratings wait for it");
}

void sessionResumed(Program& program) {
    RecoveryState& recovery = program.state.recovery;
    if (!recovery.sessionInterrupted) {
        return;
    }
    recovery.sessionInterrupted = false;
    program.controls.log.info("session back: the sold orders are read again, ratings resume");
    resyncSoon(program);
    showActivity(program);
}

bool sessionInterrupted(const Program& program) {
    return program.state.recovery.sessionInterrupted;
}

}  // namespace tesmira
