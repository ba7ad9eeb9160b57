/*
 * Declares top(), which is defined as base() plus one.
 */
#pragma once

int top();
