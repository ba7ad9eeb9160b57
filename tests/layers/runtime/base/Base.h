/*
 * Declares base(), whose result top() uses to build its own.
 */
#pragma once

int base();
