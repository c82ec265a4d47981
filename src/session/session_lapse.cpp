#include "session/session_lapse.h"

#include "pages/page_addresses.h"
#include "session/read_schedule.h"

namespace tesmira {
namespace {

// True when this call interrupted a running session; once per interruption.
// The tray's balloon comes with the state it enters.
bool interrupt(Program& program, std::string_view why) {
    RecoveryState& recovery = program.state.recovery;
    if (program.state.accountName.empty() || recovery.sessionInterrupted) {
        return false;
    }
    recovery.sessionInterrupted = true;
    program.controls.log.warning(why);
    return true;
}

}  // namespace

void sessionLapsed(Program& program) {
    program.state.activity.verificationAsked = false;
    // The seller logs in again in the pane; the home page leads there, and
    // back to the lists once the login is done.
    if (interrupt(program,
                  "session lapsed: the marketplace answers with its login page; "
                  "automatic ratings wait for the seller's login") &&
        !isLoginPage(program.hosts, program.controls.loginBrowser.address())) {
        program.controls.loginBrowser.navigate("https://" + program.hosts.homeHost +
                                               "/my_taobao.htm");
    }
}

void verificationAsked(Program& program) {
    // Before a login too: the seller is told what the pane waits for.
    program.state.activity.verificationAsked = true;
    interrupt(program,
              "the marketplace asks for a verification code; automatic ratings wait for it");
}

void sessionResumed(Program& program) {
    RecoveryState& recovery = program.state.recovery;
    program.state.activity.verificationAsked = false;
    if (!recovery.sessionInterrupted) {
        return;
    }
    recovery.sessionInterrupted = false;
    program.controls.log.info("session back: the sold orders are read again, ratings resume");
    resyncSoon(program);
}

bool sessionInterrupted(const Program& program) {
    return program.state.recovery.sessionInterrupted;
}

}  // namespace tesmira
