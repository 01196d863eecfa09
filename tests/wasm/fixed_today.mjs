// Makes today 14 March 2005 (noon, local time), the date the golden files were made on:
// imported before the module loads (node --import for zelk-node), so that every text holding
// today's date is the one the golden files hold. A test that compares with a native program
// run today puts realNow back.
export const realNow = Date.now;
const today = new Date(2005, 2, 14, 12).getTime();
Date.now = () => today;
