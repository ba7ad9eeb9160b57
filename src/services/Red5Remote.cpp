/*
 * Fetches the online-player count through the remoting client and reports through the link: a
 * reply that reads as a number updates the shared game value and then the signal, while a fault
 * becomes the link's error signal.
 */
#include "services/Red5Remote.h"

#include "framework/GameValues.h"
#include "services/Red5Conn.h"

Red5Remote::Red5Remote(const std::string& url, Red5Conn& link) : link_(link) {
    if (!url.empty()) {
        remoting_ = std::make_unique<rt::RemotingClient>(url);
    }
}

void Red5Remote::getUsers() {
    if (!remoting_) {
        return;
    }
    remoting_->call(
        GET_USERS, {}, [this](const rt::AmfValue& result) { onUsers(result); },
        [this](const rt::RemotingFault& fault) { onFault(fault); });
}

void Red5Remote::onUsers(const rt::AmfValue& result) {
    // A reply that holds no count leaves the label as it is.
    const std::optional<int> players = Red5Conn::integerOf(result);
    if (!players) {
        return;
    }
    // Stored before the signal, so handlers that read it see the new count.
    GameValues::onlinePlayers = *players;
    link_.onlinePlayersUpdatedSignal.dispatch(*players);
}

void Red5Remote::onFault(const rt::RemotingFault& fault) {
    link_.red5Error.dispatch(Red5ErrorInfo{fault.description, GET_USERS});
}
