/*
 * Copies the link's room and round signals into public fields, while joining and leaving go out as
 * status updates.
 */
#include "controllers/RoomController.h"

#include <stdexcept>

#include "model/MainModel.h"
#include "services/Red5Conn.h"

// The link is taken once here; a later change of MainModel::RED5 is not followed.
RoomController::RoomController() : link_(MainModel::RED5) {
    if (!link_) {
        throw std::logic_error(
            "RoomController needs the game-server link: make MainModel.RED5 first");
    }
    subscriptions_.emplace_back(
        link_->onlinePlayersInRoomUpdatedSignal.add([this](int n) { players = n; }));
    subscriptions_.emplace_back(link_->roundStartSignal.add([this](int roundId) {
        round = roundId;
        question = 0;
    }));
    subscriptions_.emplace_back(
        link_->roundQuestionSignal.add([this](int number) { question = number; }));
}

RoomController::~RoomController() = default;

void RoomController::signInRoom(int room) {
    id = room;
    link_->updateStatus(room);
}

void RoomController::signOffRoom() {
    // Leaving is sent as room 0, whereas the local id becomes -1.
    link_->updateStatus(0);
    id = -1;
    players = 0;
    round = -1;
    question = -1;
}
