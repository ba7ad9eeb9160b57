#include "view/sections/quiz/QuizSection.h"

void QuizSection::onTransitionIn() {
    slideIn();
}

void QuizSection::onTransitionOut() {
    slideOut();
}
