/*
 * Ends practice and starts presenting; without an app, practice is not even detached.
 */
#include "practice/PracticeActions.h"

#include "core/AppModel.h"
#include "practice/PracticeModel.h"

void PracticeActions::startPresenting(PracticeModel *pm, AppModel *app)
{
    if (!app)
        return;
    if (pm)
        pm->detach();
    app->start();
    app->setPage(Page::home);
}
