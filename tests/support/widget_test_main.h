// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QTest>

#include "window/application_setup.h"

// QTEST_MAIN for the suites that make widgets: the application set up as the program's main()
// sets it up, before the first test.
#define DAYGILD_WIDGET_TEST_MAIN(TestObject) \
    QTEST_MAIN_WRAPPER(TestObject, QTEST_MAIN_SETUP() set_up_application();)
