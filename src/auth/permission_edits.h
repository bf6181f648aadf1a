#pragma once

class TvelmoraDMForm;

// The permission window edits the permissions of the operator it shows in the shared query
// ADOQ_czqx: a tick is held in the query's rows, so the grid shows it at once, and is stored when
// the window moves to another operator or closes.
namespace permissionedits {

// Flips 操作权限 of that row of the open query; nothing for a row it does not have.
void toggle(TvelmoraDMForm& dm, int row);
bool pending(TvelmoraDMForm& dm);
// Stores the held ticks in one transaction and notes Subject::Operator with the operator's name.
// Throws DbError; the ticks stay held then.
void write(TvelmoraDMForm& dm);
// Gives the held ticks up (the query shows the stored values again).
void drop(TvelmoraDMForm& dm);

} // namespace permissionedits
